// The window program's top level: an exception that leaves an event handler becomes a message
// and the program goes on; the drawing its command line names.

#include "application.h"
#include "form1.h"

#include <QEvent>
#include <QtTest>

#include <stdexcept>

namespace {

/// An object whose event handler throws the first time it runs. The exception leaves through
/// QApplication::notify only, with no widget machinery in between: Qt's own code is not
/// exception-safe, so a handler of ours must never let one cross it.
class ThrowingObject : public QObject {
public:
    int handled = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User) return QObject::event(event);
        if (++handled == 1) throw std::runtime_error("handler broke");
        return true;
    }
};

} // namespace

class ApplicationTest : public QObject {
    Q_OBJECT
private slots:
    void exceptionLeavingAHandlerIsReportedAndTheProgramGoesOn() {
        QStringList messages;
        dxf2csv::setMessageHook([&](const dxf2csv::Message& message) {
            messages << QString::fromStdString(message.title + ": " + message.text);
        });
        ThrowingObject object;
        QEvent first(QEvent::User);
        QCoreApplication::sendEvent(&object, &first);
        QCOMPARE(messages, QStringList{QString::fromUtf8("予期しない失敗です: handler broke")});
        QEvent second(QEvent::User);
        QCoreApplication::sendEvent(&object, &second);
        QCOMPARE(object.handled, 2);
        QCOMPARE(messages.size(), 1);
    }

    void theDrawingOnTheCommandLineIsTheFirstArgumentNotTheScreenshotOption() {
        struct Case {
            const char* name;
            QStringList arguments;
            QString drawing;
        };
        const Case cases[] = {
            {"none", {"dxf2csv-gui"}, ""},
            {"a path", {"dxf2csv-gui", "/図面/plan.dxf"}, "/図面/plan.dxf"},
            {"a relative name", {"dxf2csv-gui", "plan.dxf"}, "plan.dxf"},
            {"after the screenshot option", {"dxf2csv-gui", "--screenshot", "w.png", "plan.dxf"}, "plan.dxf"},
            {"the screenshot option alone", {"dxf2csv-gui", "--screenshot", "w.png"}, ""},
            {"a file: URL", {"dxf2csv-gui", "file:///home/u/%E5%9B%B3%E9%9D%A2/a%20b.dxf"}, "/home/u/図面/a b.dxf"},
            {"a name with a colon", {"dxf2csv-gui", "plan:1.dxf"}, "plan:1.dxf"},
            {"the first of several", {"dxf2csv-gui", "a.dxf", "b.dxf"}, "a.dxf"},
        };
        for (const Case& c : cases) {
            const QString drawing = dxf2csv::drawingArgument(c.arguments);
            QVERIFY2(drawing == c.drawing, qPrintable(QString(c.name) + ": " + drawing));
        }
    }
};

int main(int argc, char** argv) {
    dxf2csv::Application app(argc, argv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"
