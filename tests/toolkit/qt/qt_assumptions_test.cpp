// What the program assumes of Qt's inner workings (toolkit/qt/qt_assumptions.h) still holds in
// the Qt it is built with. Qt's messages are met where Qt gives them: in a child run of this
// program (VENTARION_QT_CHILD names what it does), which prints how each of Qt's messages
// was recognised, one line each. The assumptions tested elsewhere, where only a whole
// desktop shows them: the clipboard requestor's title by clipboard_owner.py (a deaf owner
// answered within 2 s, Qt's own deadline being longer), the description's text on the
// accessibility bus by readable_result.py, the X11 plugin's words for a lost server by
// no_display ("killed while a message box is up").
#include "toolkit/qt/application.h"
#include "toolkit/qt/qt_assumptions.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <sys/resource.h>

namespace {

namespace said = toolkit::qt::assumed::messages;

constexpr int kChildDeadlineMs = 20000;

// How the child saw one of Qt's messages: what the program recognises it as, else "other"
// with its first line.
void printRecognised(QtMsgType, const QMessageLogContext&, const QString& message)
{
    QString line;
    if (const QString plugin = said::unloadedPlugin(message); !plugin.isEmpty())
        line = QStringLiteral("unloaded plugin ") + plugin;
    else if (said::isNoPluginLeft(message))
        line = QStringLiteral("no plugin left");
    else if (said::isThreadNotStarted(message))
        line = QStringLiteral("thread not started");
    else if (said::isLocaleSwitch(message))
        line = QStringLiteral("locale switch");
    else if (said::isRuntimeFolderWarning(message))
        line = QStringLiteral("runtime folder");
    else if (said::isX11ConnectionBroken(message))
        line = QStringLiteral("x11 connection broken");
    else
        line = QStringLiteral("other ") + message.section(QLatin1Char('\n'), 0, 0);
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// The child's work: meets one of Qt's messages, or ends without it.
int runChild(const QByteArray& what, int argc, char** argv)
{
    qInstallMessageHandler(printRecognised);
    // Qt aborts after its last word on the platform: no core file for it.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    if (what == "platform" || what == "locale") {
        // A platform that has no plugin: Qt names it and aborts. In the C locale, Qt 6.8
        // names its switch to UTF-8 first.
        QGuiApplication app(argc, argv);
        return 0;
    }
    if (what == "runtime") {
        // Where no runtime folder is named and none can be made (as the program has it).
        QGuiApplication app(argc, argv);
        static_cast<void>(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
        return 0;
    }
    if (what == "thread") {
        QCoreApplication app(argc, argv);
        // Room for far less than the thread's stack.
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        QFile status(QStringLiteral("/proc/self/status"));
        status.open(QIODevice::ReadOnly);
        rlim_t size = 0;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmSize:"))
                size = line.mid(7).trimmed().split(' ').front().toULongLong() * 1024;
        }
        limit.rlim_cur = size + 16 * 1024 * 1024;
        setrlimit(RLIMIT_AS, &limit);
        QThread thread;
        thread.setStackSize(256 * 1024 * 1024);
        thread.start();
        return thread.isRunning() ? 2 : 0;
    }
    return 3;
}

TEST(QtAssumptions, LineEditNamesItsPasteEntry)
{
    QLineEdit edit;
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList seen;
    for (const QAction* action : menu->actions())
        seen << action->text().section(QLatin1Char('\t'), 0, 0);
    const QString expected = toolkit::qt::assumed::pasteEntryText();
    EXPECT_NE(expected, QLatin1String(toolkit::qt::assumed::kPasteEntry))
        << "expected Qt's German catalogue to translate the paste entry, saw it untranslated";
    EXPECT_TRUE(seen.contains(expected))
        << "expected an entry " << expected.toStdString() << ", saw "
        << seen.join(QLatin1String(", ")).toStdString();
}

// What a child run meets, and how it must recognise each of Qt's messages.
struct Meeting {
    const char* name;
    QByteArray child;
    QStringList environment;
    QStringList expected; // the child's lines, in order
};

QStringList localeSwitched()
{
    // Qt 6.4 leaves a locale that is not UTF-8 alone, and says nothing.
    QStringList switched;
    if (QT_VERSION >= QT_VERSION_CHECK(6, 8, 0))
        switched << QStringLiteral("locale switch");
    switched << QStringLiteral("unloaded plugin nichts") << QStringLiteral("no plugin left");
    return switched;
}

TEST(QtAssumptions, MessagesAreRecognised)
{
    const Meeting meetings[] = {
        {"no platform plugin",
         "platform",
         {QStringLiteral("QT_QPA_PLATFORM=nichts"), QStringLiteral("LC_ALL=C.UTF-8")},
         {QStringLiteral("unloaded plugin nichts"), QStringLiteral("no plugin left")}},
        {"C locale",
         "locale",
         {QStringLiteral("QT_QPA_PLATFORM=nichts"), QStringLiteral("LC_ALL=C")},
         localeSwitched()},
        {"no runtime folder",
         "runtime",
         {QStringLiteral("QT_QPA_PLATFORM=offscreen"), QStringLiteral("LC_ALL=C.UTF-8"),
          QStringLiteral("XDG_RUNTIME_DIR="), QStringLiteral("TMPDIR=/dev/null")},
         {QStringLiteral("runtime folder")}},
        {"no thread",
         "thread",
         {QStringLiteral("LC_ALL=C.UTF-8")},
         {QStringLiteral("thread not started")}},
    };
    for (const Meeting& meeting : meetings) {
        SCOPED_TRACE(meeting.name);
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VENTARION_QT_CHILD"), QString::fromLatin1(meeting.child));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("LANG"));
        env.remove(QStringLiteral("LANGUAGE"));
        for (const QString& setting : meeting.environment)
            env.insert(setting.section(QLatin1Char('='), 0, 0),
                       setting.section(QLatin1Char('='), 1));
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationFilePath(), {});
        ASSERT_TRUE(process.waitForFinished(kChildDeadlineMs))
            << "expected the child to end within " << kChildDeadlineMs << " ms";
        // How often Qt says the same differs between versions (Qt 6.4 names the runtime folder
        // four times, 6.8 twice): each kind counts once, in the order first seen.
        QStringList seen = QString::fromUtf8(process.readAllStandardOutput())
                               .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        seen.removeDuplicates();
        EXPECT_EQ(seen, meeting.expected)
            << "expected the lines [" << meeting.expected.join(QLatin1String("; ")).toStdString()
            << "], saw [" << seen.join(QLatin1String("; ")).toStdString() << "]";
    }
}

} // namespace

// A child run meets one of Qt's messages; else GoogleTest's run in an application set up as
// the program's.
int main(int argc, char* argv[])
{
    if (const QByteArray child = qgetenv("VENTARION_QT_CHILD"); !child.isEmpty())
        return runChild(child, argc, argv);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    toolkit::qt::setUpApplication(app);
    return RUN_ALL_TESTS();
}
