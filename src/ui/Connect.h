#pragma once
#include <QByteArray>
#include <QMetaMethod>
#include <QObject>
#include <QWidget>
#include <functional>
#include <stdexcept>
#include <type_traits>

namespace tarvisco {

// A signal Qt refused to connect: a window wired before its controls were built.
class ConnectionError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

[[noreturn]] void ThrowConnectionError(const QObject* sender, const QMetaMethod& signal, const QObject* receiver,
                                       const char* slotName);

// Connects a signal to a member slot, once. A missing sender or receiver (a
// control its builder has not made yet) or a pair wired twice throws with the
// names of both ends, instead of leaving a button that does nothing or acts twice.
template <typename Sender, typename Signal, typename Receiver, typename Slot>
QMetaObject::Connection ConnectOrThrow(const Sender* sender, Signal signal, const Receiver* receiver, Slot slot,
                                       const char* slotName) {
    static_assert(std::is_member_function_pointer_v<Slot>, "only member slots can be connected once");
    QMetaObject::Connection connection = QObject::connect(sender, signal, receiver, slot, Qt::UniqueConnection);
    if (!connection) ThrowConnectionError(sender, QMetaMethod::fromSignal(signal), receiver, slotName);
    return connection;
}

namespace detail {
QMetaObject::Connection ConnectGuarded(const QObject* sender, const QMetaMethod& signal, QWidget* window,
                                       const QByteArray& handlerKey, const char* handlerName,
                                       std::function<void()> handler);
} // namespace detail

// Connects a signal to a window's handler, a member taking no arguments, once,
// with the refusals of ConnectOrThrow. The handler runs guarded: an error
// escaping it is shown in a box over the window, which stays usable.
template <typename Sender, typename Signal, typename Window, typename Handler>
QMetaObject::Connection ConnectGuarded(const Sender* sender, Signal signal, Window* window, Handler handler,
                                       const char* handlerName) {
    static_assert(std::is_base_of_v<QWidget, Window>, "a handler belongs to a window, which shows its errors");
    static_assert(std::is_member_function_pointer_v<Handler> && std::is_invocable_v<Handler, Window*>,
                  "a handler is a member of the window taking no arguments");
    // The member pointer, not its name, tells handlers apart: one handler under two names is one wiring.
    const QByteArray key(reinterpret_cast<const char*>(&handler), sizeof handler);
    return detail::ConnectGuarded(sender, QMetaMethod::fromSignal(signal), window, key, handlerName,
                                  [window, handler] { (window->*handler)(); });
}

} // namespace tarvisco
