#include "application.h"

#include "form1.h"
#include "message_hook.h"

#include <QUrl>

#include <exception>

namespace dxf2csv {

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showMessage(failureMessage(std::current_exception()),
                    [this](const Message& message) { showMessageBox(activeWindow(), message); });
    }
    return false;
}

QString drawingArgument(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String(kScreenshotOption)) {
            ++i; // its file
            continue;
        }
        // Only a file: URL is taken for one: "plan:1.dxf" is a name like any other.
        const QUrl url(arguments[i]);
        return url.isLocalFile() ? url.toLocalFile() : arguments[i];
    }
    return {};
}

} // namespace dxf2csv
