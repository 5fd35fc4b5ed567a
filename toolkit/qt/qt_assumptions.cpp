/*
 * Recognises Qt's messages by fixed pieces of their English wording, matched case-sensitively, and
 * supplies the caption of the line edit's paste entry. The functions keep no state and see only
 * the text; sayInGerman() weighs the message's type and the stage of the start.
 */
#include "toolkit/qt/qt_assumptions.h"

#include <QLineEdit>

namespace toolkit::qt::assumed {

QString pasteEntryText()
{
    return QLineEdit::tr(kPasteEntry);
}

namespace messages {

QString unloadedPlugin(const QString& message)
{
    // Split at the quotes, field 0 is the words before the first one and field 1 the plugin's
    // name.
    if (message.startsWith(QLatin1String("Could not load the Qt platform plugin \"")) ||
        message.startsWith(QLatin1String("Could not find the Qt platform plugin \"")))
        return message.section(QLatin1Char('"'), 1, 1);
    return {};
}

bool isNoPluginLeft(const QString& message)
{
    return message.contains(QLatin1String("no Qt platform plugin could be initialized"));
}

bool isThreadNotStarted(const QString& message)
{
    return message.startsWith(QLatin1String("QThread::start: Thread creation error"));
}

bool isX11ConnectionBroken(const QString& message)
{
    return message.startsWith(QLatin1String("The X11 connection broke"));
}

bool isRuntimeFolderWarning(const QString& message)
{
    // The shortened "runtime director" matches both "directory" and "directories".
    return message.startsWith(QLatin1String("QStandardPaths:")) &&
           (message.contains(QLatin1String("XDG_RUNTIME_DIR")) ||
            message.contains(QLatin1String("runtime director")));
}

bool isLocaleSwitch(const QString& message)
{
    return message.startsWith(QLatin1String("Detected locale \"")) &&
           message.contains(QLatin1String("Qt depends on a UTF-8 locale"));
}

} // namespace messages

} // namespace toolkit::qt::assumed
