// dxf2csv-gui: the window program. A failure that leaves an event handler is reported here
// and the window stays up; only a window that cannot be created ends the program.
//   dxf2csv-gui [DRAWING]    the drawing (a path, or a file: URL) is chosen as if picked in
//                            the lists (a file manager's "Open with" passes it so)

#include "application.h"
#include "form1.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    dxf2csv::Application app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const qsizetype shot = args.indexOf(dxf2csv::kScreenshotOption);
    try {
        dxf2csv::Form1 window;
        window.show();
        if (const QString drawing = dxf2csv::drawingArgument(args); !drawing.isEmpty()) window.chooseDrawing(drawing);
        if (shot > 0 && shot + 1 < args.size()) {
            QTimer::singleShot(1500, &window, [&window, file = args[shot + 1]] {
                const bool saved = window.screen()->grabWindow(window.winId()).save(file);
                QCoreApplication::exit(saved ? 0 : 1);
            });
        }
        return app.exec();
    } catch (const std::exception& error) {
        std::cerr << "dxf2csv-gui: cannot create the window: " << error.what() << '\n';
        return 1;
    }
}
