#pragma once
// The window program's top level: an exception that leaves an event handler is reported in a
// message box (through the same hook as every other message) and the program goes on; the
// drawing its command line names is the one the window starts with.

#include <QApplication>
#include <QString>
#include <QStringList>

namespace dxf2csv {

class Application : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

/// "--screenshot FILE": save a picture of the window once it is shown, then end (for docs/).
inline constexpr const char* kScreenshotOption = "--screenshot";

/// The drawing named on the window program's command line `arguments` (the program's own name
/// first), or "" when none is: the first argument that is not the screenshot option or its
/// file. A file: URL, as a file manager's "Open with" may pass one, names its local file.
QString drawingArgument(const QStringList& arguments);

} // namespace dxf2csv
