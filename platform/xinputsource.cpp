// SPDX-License-Identifier: GPL-3.0-or-later
#include "xinputsource.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

Q_LOGGING_CATEGORY(lcXInput, "ospra.input")

namespace {

template<typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

template<typename T>
XcbReply<T> owned(T *reply)
{
    return XcbReply<T>(reply, &std::free);
}

} // namespace

XInputSource::XInputSource(QObject *parent)
    : QObject(parent)
{
}

XInputSource::~XInputSource()
{
    stop();
}

bool XInputSource::start(const Sink &sink)
{
    stop();
    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(m_connection)) {
        qCDebug(lcXInput) << "no X display to capture keys and buttons from";
        disconnectFromServer();
        return false;
    }
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(m_connection, &xcb_input_id);
    if (!extension || !extension->present) {
        qCDebug(lcXInput) << "the X server has no XInput extension";
        disconnectFromServer();
        return false;
    }
    m_extensionOpcode = extension->major_opcode;

    auto version = owned(xcb_input_xi_query_version_reply(
        m_connection, xcb_input_xi_query_version(m_connection, 2, 2), nullptr));
    if (!version || version->major_version < 2) {
        qCDebug(lcXInput) << "the X server has no XInput 2";
        disconnectFromServer();
        return false;
    }

    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) {
        qCDebug(lcXInput) << "the X display has no screen" << screenNumber;
        disconnectFromServer();
        return false;
    }
    m_root = screens.data->root;

    struct
    {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } mask;
    mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    mask.head.mask_len = 1;
    mask.bits = XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE
        | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE;
    auto error = owned(xcb_request_check(
        m_connection, xcb_input_xi_select_events_checked(m_connection, m_root, 1, &mask.head)));
    if (error) {
        qCDebug(lcXInput) << "the X server refused raw input events, error" << error->error_code;
        disconnectFromServer();
        return false;
    }

    m_sink = sink;
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &XInputSource::readEvents);
    readEvents();  // events that arrived with the replies above are already in xcb's queue
    qCDebug(lcXInput) << "capturing keys and buttons desktop-wide through XInput" << version->major_version
                      << version->minor_version;
    return true;
}

void XInputSource::stop()
{
    disconnectFromServer();
    m_sink = {};
}

void XInputSource::disconnectFromServer()
{
    m_notifier.reset();
    if (m_connection)
        xcb_disconnect(m_connection);
    m_connection = nullptr;
}

void XInputSource::readEvents()
{
    while (m_connection) {
        auto event = owned(xcb_poll_for_event(m_connection));
        if (!event)
            break;
        if ((event->response_type & 0x7F) == XCB_GE_GENERIC)
            handleGenericEvent(event.get());
    }
    if (m_connection && xcb_connection_has_error(m_connection)) {
        qCWarning(lcXInput) << "lost the X connection; keys pressed outside ospra's window are no longer recorded";
        disconnectFromServer();
    }
}

void XInputSource::handleGenericEvent(const void *data)
{
    const auto *generic = static_cast<const xcb_ge_generic_event_t *>(data);
    if (generic->extension != m_extensionOpcode)
        return;
    switch (generic->event_type) {
    case XCB_INPUT_RAW_KEY_PRESS:
    case XCB_INPUT_RAW_KEY_RELEASE: {
        const auto *raw = static_cast<const xcb_input_raw_key_press_event_t *>(data);
        const bool pressed = generic->event_type == XCB_INPUT_RAW_KEY_PRESS;
        if (raw->detail < KeyTranslator::XkbKeycodeOffset)
            return;
        const auto event = m_translator.translate(raw->detail - KeyTranslator::XkbKeycodeOffset, pressed);
        if (event && m_sink.key)
            m_sink.key(*event);
        return;
    }
    case XCB_INPUT_RAW_BUTTON_PRESS:
    case XCB_INPUT_RAW_BUTTON_RELEASE: {
        const auto *raw = static_cast<const xcb_input_raw_button_press_event_t *>(data);
        const uint message = KeyTranslator::buttonMessage(raw->detail, generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS);
        if (message == 0 || !m_sink.mouse)
            return;
        // Raw events carry no position; the pointer has not moved since the press for any
        // practical purpose, so ask where it is now.
        auto pointer = owned(xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr));
        MouseHookEvent event;
        event.message = message;
        if (pointer) {
            event.x = pointer->root_x;
            event.y = pointer->root_y;
        }
        m_sink.mouse(event);
        return;
    }
    default:
        return;
    }
}
