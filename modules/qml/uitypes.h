#pragma once

// Makes the backend's tables reachable from the documents as `import Ospra.Backend`: KeyNames,
// TextTables, Assets (where the artwork lies) and the pages' rules (Assignments, ComboCapture,
// DpiScale, ReportRates, ...). Call once before the first document is loaded.
void registerUiTypes();
