#include "Connect.h"

#include "Common.h"

namespace tarvisco {

namespace {

QString Describe(const QObject* object) {
    if (!object) return QStringLiteral("no object");
    const QString name = object->objectName();
    return name.isEmpty() ? QString::fromLatin1(object->metaObject()->className()) : name;
}

// One wiring of a window's handler. The handler runs as this child's slot, so
// the wiring goes with the window; the record is how a second wiring is told.
class GuardedHandler : public QObject {
    Q_OBJECT
public:
    GuardedHandler(QWidget* window, const QObject* sender, const QMetaMethod& signal, const QByteArray& key,
                   std::function<void()> handler)
        : QObject(window), window_(window), sender_(sender), signal_(signal), key_(key), handler_(std::move(handler)) {}

    bool Wires(const QObject* sender, const QMetaMethod& signal, const QByteArray& key) const {
        return sender_ == sender && signal_ == signal && key_ == key;
    }
    // The sender is gone: a new object at its address is another sender.
    void Forget() { sender_ = nullptr; }

public slots:
    void Run() { Guarded(window_, handler_); }

private:
    QWidget* window_;
    const QObject* sender_;
    QMetaMethod signal_;
    QByteArray key_;
    std::function<void()> handler_;
};

} // namespace

void ThrowConnectionError(const QObject* sender, const QMetaMethod& signal, const QObject* receiver,
                          const char* slotName) {
    const QString signalName = signal.isValid() ? QString::fromLatin1(signal.enclosingMetaObject()->className()) +
                                                      "::" + QString::fromLatin1(signal.methodSignature())
                                                : QStringLiteral("an unknown signal");
    const QString message = QStringLiteral("Cannot connect %1 of %2 to %3 of %4 (missing, or already connected)")
                                .arg(signalName, Describe(sender), QString::fromLatin1(slotName), Describe(receiver));
    throw ConnectionError(message.toStdString());
}

namespace detail {

QMetaObject::Connection ConnectGuarded(const QObject* sender, const QMetaMethod& signal, QWidget* window,
                                       const QByteArray& handlerKey, const char* handlerName,
                                       std::function<void()> handler) {
    bool refused = !sender || !window || !signal.isValid();
    if (!refused)
        for (const QObject* child : window->children())
            if (const auto* wiring = qobject_cast<const GuardedHandler*>(child))
                refused = refused || wiring->Wires(sender, signal, handlerKey);
    if (refused) ThrowConnectionError(sender, signal, window, handlerName);
    auto* wiring = new GuardedHandler(window, sender, signal, handlerKey, std::move(handler));
    const QMetaMethod run = wiring->metaObject()->method(wiring->metaObject()->indexOfSlot("Run()"));
    const QMetaObject::Connection connection = QObject::connect(sender, signal, wiring, run);
    if (!connection) {
        delete wiring;
        ThrowConnectionError(sender, signal, window, handlerName);
    }
    QObject::connect(sender, &QObject::destroyed, wiring, [wiring] {
        wiring->Forget();
        wiring->deleteLater();
    });
    return connection;
}

} // namespace detail

} // namespace tarvisco

#include "Connect.moc"
