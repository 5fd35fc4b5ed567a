#include "toolkit/qt/qt_messages.h"

#include "toolkit/common/texts.h"
#include "toolkit/qt/qt_assumptions.h"
#include "toolkit/startup_guards/lost_display.h"
#include "toolkit/startup_guards/runtime_folder.h"
#include "toolkit/startup_guards/say.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstring>
#include <optional>
#include <sys/resource.h>
#include <utility>

namespace toolkit::qt {

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

// Held from install() until platformStarted().
std::optional<QList<HeldMessage>> held;
QtMessageHandler qtHandler = nullptr;
// The platform plugins that Qt could not load or find, in the order it tried them.
QStringList unloadedPlugins;
bool starting = true;

// The limit on the address space in KiB, or 0 for none.
unsigned long long addressSpaceLimitKiB()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 0;
    return static_cast<unsigned long long>(limit.rlim_cur / 1024);
}

[[noreturn]] void reportUnloadedPlugins()
{
    const QByteArray names = unloadedPlugins.join(QLatin1String("“, „")).toLocal8Bit();
    if (const unsigned long long limit = addressSpaceLimitKiB())
        guards::sayAndEnd(common::kPluginUnderLimit, names.constData(), limit);
    guards::sayAndEnd(common::kPluginMissing, names.constData());
}

[[noreturn]] void reportNoThread()
{
    if (const unsigned long long limit = addressSpaceLimitKiB())
        guards::sayAndEnd(common::kNoThreadUnderLimit, limit);
    guards::sayAndEnd(common::kNoThread);
}

void sayInGerman(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    namespace said = assumed::messages;
    if ((guards::runtimeFolderSpared() && said::isRuntimeFolderWarning(message)) ||
        said::isLocaleSwitch(message))
        return;
    if (const QString plugin = said::unloadedPlugin(message); !plugin.isEmpty()) {
        unloadedPlugins.append(plugin);
        return;
    }
    if (type == QtFatalMsg && !unloadedPlugins.isEmpty() && said::isNoPluginLeft(message))
        reportUnloadedPlugins();
    if (starting && said::isThreadNotStarted(message))
        reportNoThread();
    // Qt's first word of a server that has gone may be a failed request of its X11 plugin,
    // before its own "The X11 connection broke".
    const bool fromX11Plugin =
        context.category && std::strncmp(context.category, "qt.qpa.xcb", 10) == 0;
    if (said::isX11ConnectionBroken(message) || (fromX11Plugin && guards::LostDisplay::gone()))
        guards::LostDisplay::report();
    if (held && type != QtFatalMsg) {
        held->append({type, QByteArray(context.category), message});
        return;
    }
    if (qtHandler)
        qtHandler(type, context, message);
}

} // namespace

void QtMessages::install() noexcept
{
    held.emplace();
    qtHandler = qInstallMessageHandler(sayInGerman);
}

void QtMessages::platformStarted()
{
    starting = false;
    auto words = std::exchange(held, std::nullopt);
    if (!words || !qtHandler)
        return;
    for (const HeldMessage& message : *words) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qtHandler(message.type, context, message.text);
    }
}

} // namespace toolkit::qt
