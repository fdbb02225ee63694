/*
 * Construction installs a message handler that queues non-fatal messages; destruction reinstates
 * the earlier handler, then replays the queue in order. A fatal message runs the callback instead,
 * leaving the queue unprinted. Handler and object share their state through the globals, so guards
 * must not overlap.
 */
#include "app/PlatformConnectGuard.h"

#include <cstdlib>
#include <vector>

#include <QByteArray>

namespace {

// Owns its strings, because the context's bare pointers may not outlive the handler call.
struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

// One guard at a time: Qt's handler is a plain function.
std::function<void()> g_onUnreachable;
std::vector<HeldMessage>* g_held = nullptr;
QtMessageHandler g_previous = nullptr;

QByteArray Copy(const char* text)
{
    // Null stays null, so Text can give the replayed context a null pointer again.
    return text ? QByteArray(text) : QByteArray();
}

const char* Text(const QByteArray& bytes)
{
    return bytes.isNull() ? nullptr : bytes.constData();
}

}  // namespace

PlatformConnectGuard::PlatformConnectGuard(std::function<void()> onUnreachable)
{
    g_onUnreachable = std::move(onUnreachable);
    g_held = new std::vector<HeldMessage>;
    g_previous = qInstallMessageHandler(&PlatformConnectGuard::Handle);
}

PlatformConnectGuard::~PlatformConnectGuard()
{
    // Must precede the replay: qt_message_output would otherwise call Handle, with g_held already
    // null.
    qInstallMessageHandler(g_previous);
    std::vector<HeldMessage>* held = g_held;
    g_held = nullptr;
    g_onUnreachable = nullptr;
    for (const HeldMessage& m : *held) {
        const QMessageLogContext context(Text(m.file), m.line, Text(m.function), Text(m.category));
        qt_message_output(m.type, context, m.text);
    }
    delete held;
}

void PlatformConnectGuard::Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        // The only fatal end while connecting is the platform that could not start.
        if (g_onUnreachable)
            g_onUnreachable();
        std::abort();
    }
    g_held->push_back(
        {type, Copy(context.file), context.line, Copy(context.function), Copy(context.category), message});
}
