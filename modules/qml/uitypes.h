#pragma once

// Makes the backend's tables reachable from the documents as `import Ospra.Backend`: KeyNames,
// TextTables and Assets (where the artwork lies). Call once before the first document is loaded.
void registerUiTypes();
