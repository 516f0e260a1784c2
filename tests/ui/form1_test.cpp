// The main window under the offscreen platform: layout, focus, captions and the events. The
// settings go to a temporary folder, the files 開く would open to a list.

#include "form1.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using dxf2csv::Form1;

namespace {

// One call the message hook received: its title and text, kept for the tests to compare.
struct Message {
    QString title;
    QString text;
};

// Two TEXT entities, bolt at X 0 Y 0 and nut at X 5 Y 40, both listed by one GROUP. At tolerance
// 100 they make the single row "bolt,nut", and at 10 two rows.
const char* const kDrawing =
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nTEXT\n  5\nA1\n 10\n0\n 21\n0\n  1\nbolt\n 73\n2\n"
    "  0\nTEXT\n  5\nA2\n 10\n5\n 21\n40\n  1\nnut\n 73\n2\n"
    "  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS\n  0\nGROUP\n  5\nF0\n340\nA1\n340\nA2\n  0\nENDSEC\n  0\nEOF\n";

// A failed QVERIFY here only returns from this helper; the test itself goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, so a missing output compares unequal to any
// expected content.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class Form1Test : public QObject {
    Q_OBJECT

private:
    // Filled by the hooks that init installs; cleared in init before each test.
    std::vector<Message> messages_;
    std::vector<QString> opened_;
    // Made again in every init, so each test starts in a folder of its own; settingsFolder_ lasts
    // for the whole run.
    std::unique_ptr<QTemporaryDir> folder_;
    QTemporaryDir settingsFolder_;
    QTemporaryDir& dir() { return *folder_; }

    template <class T>
    static T* child(Form1& form, const char* name) {
        // qFatal ends the whole run when a control is missing, so no test goes on to use a null
        // pointer.
        T* widget = form.findChild<T*>(name);
        if (widget == nullptr) qFatal("no control %s", name);
        return widget;
    }

    void clickFile(Form1& form, const QString& name) {
        auto* list = child<QListWidget>(form, "File1");
        // The name must match exactly one item.
        const auto found = list->findItems(name, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        // visualItemRect is in viewport coordinates, so the item is scrolled into view first;
        // otherwise the click could land outside the list.
        list->scrollToItem(found[0]);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
    }

    /// Chooses cboFormat's line `index` as a mouse would.
    static void chooseFormat(Form1& form, int index) { child<QComboBox>(form, "cboFormat")->setCurrentIndex(index); }

    /// Every control lies inside the window and no two overlap.
    static void checkInsideAndApart(Form1& form) {
        // Child geometry is relative to the form, so the window is taken at origin 0,0.
        const QRect window(QPoint(0, 0), form.size());
        QList<QWidget*> controls;
        // Only named direct children count; unnamed helper widgets are left out.
        for (QWidget* w : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->objectName().isEmpty()) controls << w;
        // The places table in the layout test names 17 controls.
        QVERIFY(controls.size() >= 17);
        for (int i = 0; i < controls.size(); ++i) {
            QVERIFY2(window.contains(controls[i]->geometry()), qPrintable(controls[i]->objectName()));
            for (int j = i + 1; j < controls.size(); ++j)
                // Label3 reaches 15 twips into txtFileR, as the layout has always had it.
                if (QStringList{controls[i]->objectName(), controls[j]->objectName()} != QStringList{"txtFileR", "Label3"} &&
                    QStringList{controls[i]->objectName(), controls[j]->objectName()} != QStringList{"Label3", "txtFileR"})
                QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                         qPrintable(controls[i]->objectName() + " overlaps " + controls[j]->objectName()));
        }
    }

private slots:
    // Runs once, before every test.
    void initTestCase() {
        // The window's QSettings go to a folder of the test's own.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(settingsFolder_.isValid());
        // Both formats are redirected, so whichever one the window's QSettings uses stays inside
        // the test folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder_.path());
    }

    // Runs before each test: it clears the remembered settings, so a format chosen in one test
    // does not carry into the next, and routes opening and messages to the lists.
    void init() {
        QSettings("dxf2csv", "dxf2csv").clear();
        opened_.clear();
        dxf2csv::setOpenerHook([this](const std::string& path) {
            opened_.push_back(QString::fromStdString(path));
            return true;
        });
        messages_.clear();
        dxf2csv::setMessageHook([this](const dxf2csv::Message& message) {
            messages_.push_back({QString::fromStdString(message.title), QString::fromStdString(message.text)});
        });
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir().isValid());
        writeFile(dir().filePath("plan.dxf"), kDrawing);
        // broken.dxf has "xx" where a group code belongs; the failed-run cases expect 数値ではありません
        // from it.
        writeFile(dir().filePath("broken.dxf"), "  0\nSECTION\nxx\nENTITIES\n");
        // sub/deeper holds no drawing; it is the empty folder of the keyboard test and the dropped
        // folder of the drop test.
        QDir(dir().path()).mkpath("sub/deeper");
        writeFile(dir().filePath("sub/inner.dxf"), kDrawing);
    }

    void layoutKeepsEveryPlaceAndCutsNoText_data() {
        QTest::addColumn<double>("dpi");
        QTest::newRow("96 dpi") << 96.0;
        QTest::newRow("144 dpi") << 144.0;
        // 0 stands for no dpi given, so the form uses the screen's own.
        QTest::newRow("the screen's") << 0.0;
    }

    void layoutKeepsEveryPlaceAndCutsNoText() {
        QFETCH(double, dpi);
        Form1 form(nullptr, dpi > 0 ? std::optional<double>(dpi) : std::nullopt);
        // Converts the layout's twips to pixels at the form's dpi.
        auto px = [&form](int twips) { return form.pixels(twips); };
        // The window is 8100 by 7440 twips and cannot be made smaller.
        QCOMPARE(form.size(), QSize(px(8100), px(7440)));
        QCOMPARE(form.minimumSize(), form.size());
        struct Place {
            const char* name;
            int left, top, width, height;
        };
        const Place places[] = {
            {"Drive1", 480, 1680, 2415, 300},     {"Dir1", 480, 2160, 2415, 1350},
            {"File1", 3360, 1680, 2295, 990},     {"Label1", 360, 240, 1575, 255},
            {"txtFileName", 2160, 120, 3495, 375}, {"cmdCul1", 6120, 240, 1215, 495},
            {"cmdOpen", 6120, 2160, 1215, 495},   {"cmdCul2", 6120, 840, 1215, 495},
            {"cmdExit", 6120, 2880, 1215, 495},   {"txtDis", 480, 3960, 6855, 2895},
            {"txtFileS", 2160, 600, 3495, 375},   {"Label2", 360, 720, 1575, 255},
            {"txtFileR", 2160, 1080, 3495, 375},  {"Label3", 120, 1200, 2055, 255},
            {"File2", 3360, 2760, 2295, 990},     {"Label4", 480, 7080, 1320, 255},
            {"cboFormat", 1800, 6960, 3855, 375},
        };
        for (const Place& p : places) {
            QWidget* w = child<QWidget>(form, p.name);
            // Each stands where the layout says; a box lower than its font needs grows
            // downwards, so that no text is cut.
            QCOMPARE(w->pos(), QPoint(px(p.left), px(p.top)));
            QCOMPARE(w->width(), px(p.width));
            // Width must match exactly; height may only grow.
            QVERIFY2(w->height() >= px(p.height), p.name);
            // List boxes and the report scroll their contents, so their size hint is not required.
            if (qobject_cast<QListWidget*>(w) == nullptr && qobject_cast<QPlainTextEdit*>(w) == nullptr)
                QVERIFY2(w->height() >= w->sizeHint().height(), p.name);
        }
        // The captions and the longest output choice are wide enough for their text.
        for (const char* name : {"Label1", "Label2", "Label3", "Label4"}) {
            auto* label = child<QLabel>(form, name);
            QVERIFY2(label->width() >= label->sizeHint().width(), name);
        }
        for (const char* name : {"cmdCul1", "cmdCul2", "cmdOpen", "cmdExit"}) {
            auto* button = child<QPushButton>(form, name);
            // & marks the access key and is not drawn, so it is left out of the width.
            QVERIFY2(button->width() >= button->fontMetrics().horizontalAdvance(button->text().remove('&')), name);
        }
        auto* format = child<QComboBox>(form, "cboFormat");
        QVERIFY(format->width() >= format->sizeHint().width());
        checkInsideAndApart(form);
    }

    void aLargerWindowGivesTheRoomToTheReport() {
        Form1 form;
        // Shown and exposed so that the resizes below reach the platform; QTRY_COMPARE waits for
        // them.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QMap<QString, QRect> before;
        for (QWidget* w : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) before[w->objectName()] = w->geometry();
        const QSize base = form.size();
        form.resize(base + QSize(300, 200));
        QTRY_COMPARE(form.size(), base + QSize(300, 200));
        // txtDis takes all 300 by 200 of the extra room.
        QCOMPARE(child<QWidget>(form, "txtDis")->geometry(), before["txtDis"].adjusted(0, 0, 300, 200));
        // Label4 and cboFormat move down by the extra 200 and keep their size.
        for (const char* name : {"Label4", "cboFormat"})
            QCOMPARE(child<QWidget>(form, name)->geometry(), before[name].translated(0, 200));
        // Every other control keeps its place and size.
        for (const QString& name : before.keys())
            if (name != "txtDis" && name != "Label4" && name != "cboFormat")
                QCOMPARE(child<QWidget>(form, qPrintable(name))->geometry(), before[name]);
        checkInsideAndApart(form);
        // It is made no smaller than the layout.
        form.resize(base - QSize(100, 100));
        // The resize is clamped to the minimum size, which equals the layout's size.
        QTRY_COMPARE(form.size(), base);
        QCOMPARE(child<QWidget>(form, "txtDis")->geometry(), before["txtDis"]);
    }

    void aMaximisedWindowGivesTheRoomToTheReport() {
        Form1 form;
        const QSize base = form.size();
        const QSize screen = form.screen()->availableSize();
        // With no room beyond the layout, maximising would change nothing to measure.
        if (screen.width() <= base.width() || screen.height() <= base.height())
            QSKIP("the screen has no room beyond the layout");
        const QRect report = child<QWidget>(form, "txtDis")->geometry();
        const QRect format = child<QWidget>(form, "cboFormat")->geometry();
        form.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Waits until the window manager has applied the maximised size.
        QTRY_VERIFY(form.isMaximized() && form.size() != base);
        const QSize extra = form.size() - base;
        QCOMPARE(child<QWidget>(form, "txtDis")->geometry(), report.adjusted(0, 0, extra.width(), extra.height()));
        QCOMPARE(child<QWidget>(form, "cboFormat")->geometry(), format.translated(0, extra.height()));
        checkInsideAndApart(form);
    }

    void captionsAndInitialTexts() {
        Form1 form;
        QCOMPARE(form.windowTitle(), QString::fromUtf8("DXF内容表示"));
        QCOMPARE(child<QLabel>(form, "Label1")->text(), QString::fromUtf8("入力ファイル名(&N)"));
        QCOMPARE(child<QLabel>(form, "Label2")->text(), QString::fromUtf8("出力ファイル名(&S)"));
        QCOMPARE(child<QLabel>(form, "Label3")->text(), QString::fromUtf8("文字高の許容値(&R)"));
        QCOMPARE(child<QPushButton>(form, "cmdCul1")->text(), QString::fromUtf8("実行1(&A)"));
        QCOMPARE(child<QPushButton>(form, "cmdCul2")->text(), QString::fromUtf8("実行２(&B)"));
        QCOMPARE(child<QPushButton>(form, "cmdOpen")->text(), QString::fromUtf8("開く(&O)"));
        QCOMPARE(child<QPushButton>(form, "cmdExit")->text(), QString::fromUtf8("終了(&X)"));
        QCOMPARE(child<QLineEdit>(form, "txtFileR")->text(), QString("100"));
        QVERIFY(child<QLineEdit>(form, "txtFileName")->text().isEmpty());
        QVERIFY(child<QPlainTextEdit>(form, "txtDis")->toPlainText().isEmpty());
        QCOMPARE(form.directoryPath(), QDir::currentPath());
    }

    void tabOrderAndAccessKeys() {
        Form1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const QStringList expected = {"Drive1",  "Dir1",    "File1",  "txtFileName", "cmdCul1",
                                      "cmdOpen", "cmdCul2", "cmdExit", "txtDis",     "txtFileS",
                                      "txtFileR", "File2",  "cboFormat"};
        // Starting at Drive1, each step records the focused control and presses Tab, 13 times for
        // the 13 names.
        child<QWidget>(form, "Drive1")->setFocus();
        QStringList seen;
        for (int i = 0; i < expected.size(); ++i) {
            seen << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(seen, expected);
        // Labels take no focus, so Tab never stops on them.
        for (const char* label : {"Label1", "Label2", "Label3", "Label4"})
            QCOMPARE(child<QWidget>(form, label)->focusPolicy(), Qt::NoFocus);

        // Alt with a label's key moves focus to the control it names; Label4's F leads to
        // cboFormat.
        const std::pair<Qt::Key, const char*> labels[] = {
            {Qt::Key_N, "txtFileName"}, {Qt::Key_S, "txtFileS"}, {Qt::Key_R, "txtFileR"}, {Qt::Key_F, "cboFormat"}};
        for (const auto& [key, target] : labels) {
            QTest::keyClick(&form, key, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString(target));
        }
        // In a folder without drawings, before any run: 実行２ and 開く say there is nothing.
        form.setDirectoryPath(dir().filePath("sub/deeper"));
        const std::pair<Qt::Key, const char*> buttons[] = {{Qt::Key_B, "cmdCul2"}, {Qt::Key_O, "cmdOpen"}};
        for (const auto& [key, name] : buttons) {
            QSignalSpy pressed(child<QPushButton>(form, name), &QPushButton::clicked);
            QTest::keyClick(&form, key, Qt::AltModifier);
            QTRY_COMPARE(pressed.count(), 1); // a button pressed by its key clicks after a short animation
        }
        // One message for each button; neither changes the title nor calls the opener.
        QCOMPARE(messages_.size(), std::size_t{2});
        QCOMPARE(messages_[0].title, QString::fromUtf8("図面 (.dxf) がありません"));
        QCOMPARE(messages_[1].title, QString::fromUtf8("開くファイルがありません"));
        QCOMPARE(form.windowTitle(), QString::fromUtf8("DXF内容表示"));
        QVERIFY(opened_.empty());
    }

    void theFormatChosenByKeyboardNamesTheOutputAndIsRemembered() {
        Form1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.setDirectoryPath(dir().path());
        clickFile(form, "plan.dxf");
        // The default output appends .xlsx to the drawing's full name.
        QCOMPARE(child<QLineEdit>(form, "txtFileS")->text(), QString("plan.dxf.xlsx")); // the default
        QTest::keyClick(&form, Qt::Key_F, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("cboFormat"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(child<QComboBox>(form, "cboFormat")->currentText(), QString::fromUtf8("Excel 用 CSV (UTF-8 BOM 付き)"));
        QCOMPARE(child<QLineEdit>(form, "txtFileS")->text(), QString("plan.dxf.csv"));
        QCOMPARE(QSettings("dxf2csv", "dxf2csv").value("OutputFormat").toString(), QString("csv-utf-8-bom"));

        // Alt+A presses 実行1; QTRY waits for the file, as a button pressed by its key clicks only
        // after its animation.
        QTest::keyClick(&form, Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(QFile::exists(dir().filePath("plan.dxf.csv")));
        QVERIFY(messages_.empty());
        // The UTF-8 byte order mark, then the single row with CR LF.
        QCOMPARE(readFile(dir().filePath("plan.dxf.csv")), QByteArray("\xEF\xBB\xBF" "bolt,nut\r\n"));

        // The next window starts with it.
        Form1 next;
        QCOMPARE(child<QComboBox>(next, "cboFormat")->currentIndex(), 1);

        // By the mouse: the box opened and the workbook clicked in its list.
        auto* box = child<QComboBox>(form, "cboFormat");
        QTest::mouseClick(box, Qt::LeftButton);
        QAbstractItemView* items = box->view();
        QTRY_VERIFY(items->isVisible());
        // The list takes no click until a double click's time has passed since it opened.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, items->visualRect(items->model()->index(0, 0)).center());
        QTRY_COMPARE(box->currentIndex(), 0);
        QCOMPARE(child<QLineEdit>(form, "txtFileS")->text(), QString("plan.dxf.xlsx"));
        QCOMPARE(QSettings("dxf2csv", "dxf2csv").value("OutputFormat").toString(), QString("xlsx"));
    }

    void openHandsTheResultToTheOpener() {
        Form1 form;
        form.setDirectoryPath(dir().path());
        clickFile(form, "plan.dxf");
        QTest::mouseClick(child<QPushButton>(form, "cmdCul1"), Qt::LeftButton);
        // An xlsx workbook is a zip archive, which starts with "PK".
        QVERIFY(readFile(dir().filePath("plan.dxf.xlsx")).startsWith("PK"));
        QTest::mouseClick(child<QPushButton>(form, "cmdOpen"), Qt::LeftButton);
        // The opener gets the full path of the last result, not just its name.
        QCOMPARE(opened_, std::vector<QString>{QDir(dir().path()).filePath("plan.dxf.xlsx")});
        QVERIFY(messages_.empty());
    }

    void aDroppedDrawingIsChosen() {
        Form1 form;
        const QString inner = dir().filePath("sub/inner.dxf");
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(inner)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &enter);
        // The drop is only delivered once the drag's entry is accepted.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &drop);
        // The folder becomes the drawing's own, and the input name, output name and File1
        // selection follow it.
        QCOMPARE(form.directoryPath(), dir().filePath("sub"));
        QCOMPARE(child<QLineEdit>(form, "txtFileName")->text(), QString("inner.dxf"));
        QCOMPARE(child<QLineEdit>(form, "txtFileS")->text(), QString("inner.dxf.xlsx"));
        QCOMPARE(child<QListWidget>(form, "File1")->currentItem()->text(), QString("inner.dxf"));
        QVERIFY(messages_.empty());

        // A folder dropped is no drawing: told, and nothing changes.
        data.setUrls({QUrl::fromLocalFile(dir().filePath("sub/deeper"))});
        QDragEnterEvent again(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &again);
        QDropEvent folder(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &folder);
        QCOMPARE(messages_.size(), std::size_t{1});
        QCOMPARE(messages_[0].title, QString::fromUtf8("図面ファイルが見つかりません"));
        // The folder reached by the first drop stays.
        QCOMPARE(form.directoryPath(), dir().filePath("sub"));

        // Dropped on a text box, it is still the window's: chosen, not typed into the box.
        auto* input = child<QLineEdit>(form, "txtFileName");
        data.setUrls({QUrl::fromLocalFile(dir().filePath("plan.dxf"))});
        // The same path is offered as text too; the box must not take it as typed input.
        data.setText(dir().filePath("plan.dxf")); // as file managers also offer it
        QDragEnterEvent onBox(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(input, &onBox);
        QDropEvent dropOnBox(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(input, &dropOnBox);
        // The name is the chosen file's, not the dropped text, and the folder goes back to the
        // test's.
        QCOMPARE(input->text(), QString("plan.dxf"));
        QCOMPARE(form.directoryPath(), dir().path());
    }

    void runWritesTheCsvAndShowsTheReport() {
        Form1 form;
        chooseFormat(form, 3); // CSV (UTF-8)
        form.setDirectoryPath(dir().path());
        clickFile(form, "plan.dxf");
        QCOMPARE(child<QLineEdit>(form, "txtFileName")->text(), QString("plan.dxf"));
        QCOMPARE(child<QLineEdit>(form, "txtFileS")->text(), QString("plan.dxf.csv"));

        QTest::mouseClick(child<QPushButton>(form, "cmdCul1"), Qt::LeftButton);
        QVERIFY(messages_.empty());
        // At tolerance 100, Y 0 and 40 count as one row, with bolt (X 0) before nut (X 5).
        QCOMPARE(readFile(dir().filePath("plan.dxf.csv")), QByteArray("bolt,nut\r\n"));
        const QString report = child<QPlainTextEdit>(form, "txtDis")->toPlainText();
        // The report lists the element and material counts and then 処理終了.
        const QString lines = QString::fromUtf8("認識した要素数 : 2（５０００要素以下が必須！！）\n計上した材料数 : 2\n"
                                                "計上した材料の総数 : 2\n処理終了\n");
        // The report ends with where the result went, in full; the file lists show it.
        QCOMPARE(report, lines + QString::fromUtf8("出力先 : ") + QDir(dir().path()).filePath("plan.dxf.csv") + "\n");
        // File2 shows the new CSV, selected, File1 the drawings only, and the input name stays
        // the drawing's.
        QVERIFY(child<QListWidget>(form, "File2")->currentItem() != nullptr);
        QCOMPARE(child<QListWidget>(form, "File2")->currentItem()->text(), QString("plan.dxf.csv"));
        QCOMPARE(child<QListWidget>(form, "File1")->findItems("plan.dxf.csv", Qt::MatchExactly).size(), 0);
        QCOMPARE(child<QLineEdit>(form, "txtFileName")->text(), QString("plan.dxf"));
        // A successful run changes the title to ファイル操作.
        QCOMPARE(form.windowTitle(), QString::fromUtf8("ファイル操作"));

        // A second run replaces the report; an edited output name is used as typed, and a
        // full-width tolerance reads as its digits (Y 0 and 40 are apart at 10).
        child<QLineEdit>(form, "txtFileS")->setText("edited.csv");
        // Full-width digits, read as 10.
        child<QLineEdit>(form, "txtFileR")->setText(QString::fromUtf8("１０"));
        QTest::mouseClick(child<QPushButton>(form, "cmdCul1"), Qt::LeftButton);
        QVERIFY(messages_.empty());
        // At 10 the Y values are apart, giving two rows, with the higher Y (40) first.
        QCOMPARE(readFile(dir().filePath("edited.csv")), QByteArray("nut\r\nbolt\r\n"));
        QCOMPARE(child<QPlainTextEdit>(form, "txtDis")->toPlainText(),
                 lines + QString::fromUtf8("出力先 : ") + QDir(dir().path()).filePath("edited.csv") + "\n");
    }

    // Regression: a report longer than the box showed its first lines, and where the result
    // went, its last line, only once scrolled to.
    void theEndOfALongReportIsInView() {
        // Twenty GROUP objects, F0 to F19, each listing A1 and A2, replace the one group, so the
        // report runs longer than the box.
        QByteArray groups;
        for (int i = 0; i < 20; ++i) groups += "  0\nGROUP\n  5\nF" + QByteArray::number(i) + "\n340\nA1\n340\nA2\n";
        QByteArray many(kDrawing);
        many.replace("  0\nGROUP\n  5\nF0\n340\nA1\n340\nA2\n", groups);
        writeFile(dir().filePath("many.dxf"), many);
        Form1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.setDirectoryPath(dir().path());
        clickFile(form, "many.dxf");
        QTest::mouseClick(child<QPushButton>(form, "cmdCul1"), Qt::LeftButton);
        QVERIFY(messages_.empty());
        auto* report = child<QPlainTextEdit>(form, "txtDis");
        QVERIFY(report->verticalScrollBar()->maximum() > 0); // longer than the box
        // The last block is the empty one after the final newline, so the output line is the one
        // before it.
        const QTextBlock writtenTo = report->document()->findBlockByNumber(report->document()->blockCount() - 2);
        QVERIFY2(writtenTo.text().startsWith(QString::fromUtf8("出力先 : ")), qPrintable(writtenTo.text()));
        // The cursor rectangle at that line lies inside the viewport, so the line is visible
        // without scrolling.
        QVERIFY(report->viewport()->rect().contains(report->cursorRect(QTextCursor(writtenTo))));
        // Lines are shown from their start, not scrolled sideways.
        QCOMPARE(report->horizontalScrollBar()->value(), 0);
    }

    void failedRunKeepsTheWindowUsable() {
        Form1 form;
        chooseFormat(form, 3); // CSV (UTF-8)
        form.setDirectoryPath(dir().path());
        clickFile(form, "plan.dxf");
        // A first good run gives the title and report that every failure below must leave alone.
        QTest::mouseClick(child<QPushButton>(form, "cmdCul1"), Qt::LeftButton);
        const QString title = form.windowTitle();
        const QString report = child<QPlainTextEdit>(form, "txtDis")->toPlainText();

        struct Case {
            const char* name;
            const char* file;
            const char* tolerance;
            const char* kind;
        };
        // A drawing copied while still being written, and a picture: said plainly, the
        // picture's first byte escaped rather than shown as a box.
        writeFile(dir().filePath("cut.dxf"), QByteArray(kDrawing).left(QByteArray(kDrawing).indexOf("  0\nENDSEC")));
        // The length is passed because the bytes contain zero bytes, which would otherwise end the
        // string.
        writeFile(dir().filePath("picture.png"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
        const Case cases[] = {
            {"bad group code", "broken.dxf", "100", "数値ではありません"},
            {"bad tolerance", "plan.dxf", "abc", "数値ではありません"},
            {"empty name", "", "100", "入力ファイルを開けません"},
            {"cut off", "cut.dxf", "100", "図面が途中で切れています"},
            {"a picture", "picture.png", "100", "ASCII DXF の図面ではありません"},
        };
        // Each case must give one message of the expected kind, with the folder in its text and no
        // replacement character, and must leave the title, the report and out.csv untouched.
        for (const Case& c : cases) {
            messages_.clear();
            child<QLineEdit>(form, "txtFileName")->setText(c.file);
            child<QLineEdit>(form, "txtFileS")->setText("out.csv");
            child<QLineEdit>(form, "txtFileR")->setText(c.tolerance);
            QTest::mouseClick(child<QPushButton>(form, "cmdCul1"), Qt::LeftButton);
            QVERIFY2(messages_.size() == 1, c.name);
            QCOMPARE(messages_[0].title, QString::fromUtf8(c.kind));
            QVERIFY2(messages_[0].text.contains(dir().path()), qPrintable(messages_[0].text));
            QVERIFY2(!messages_[0].text.contains(QChar::ReplacementCharacter), qPrintable(messages_[0].text));
            QCOMPARE(form.windowTitle(), title);
            QCOMPARE(child<QPlainTextEdit>(form, "txtDis")->toPlainText(), report);
            QVERIFY(!QFile::exists(dir().filePath("out.csv")));
        }
        // The last case's message has text, not only a title.
        QVERIFY(messages_[0].text.isEmpty() == false);
        // The window is ready for the next run.
        messages_.clear();
        child<QLineEdit>(form, "txtFileName")->setText("plan.dxf");
        child<QLineEdit>(form, "txtFileR")->setText("100");
        // After all the failures, a good run still writes out.csv.
        QTest::mouseClick(child<QPushButton>(form, "cmdCul1"), Qt::LeftButton);
        QVERIFY(messages_.empty());
        QCOMPARE(readFile(dir().filePath("out.csv")), QByteArray("bolt,nut\r\n"));
    }

    void driveToDirectoryToFileLists() {
        Form1 form;
        auto* drive = child<QComboBox>(form, "Drive1");
        auto* dirList = child<QListWidget>(form, "Dir1");
        QVERIFY(drive->count() >= 1);
        // The first drive entry is the root.
        QCOMPARE(drive->itemData(0).toString(), QDir::rootPath());

        const int root = drive->findData(QDir::rootPath());
        // Moving away first makes choosing the root a change, so the form reacts when another
        // entry exists.
        drive->setCurrentIndex(drive->currentIndex() == root ? 1 % drive->count() : root);
        drive->setCurrentIndex(root);
        QCOMPARE(form.directoryPath(), QDir::rootPath());

        form.setDirectoryPath(dir().path());
        writeFile(dir().filePath("parts.XLSX"), "");
        writeFile(dir().filePath("notes.txt"), "");
        // Listed again so that the two files written after the first listing show.
        form.setDirectoryPath(dir().path());
        // File1 lists the drawings, File2 the results.
        const std::pair<const char*, QStringList> lists[] = {{"File1", {"broken.dxf", "plan.dxf"}},
                                                             {"File2", {"parts.XLSX"}}};
        for (const auto& [name, expected] : lists) {
            auto* list = child<QListWidget>(form, name);
            QStringList files;
            for (int i = 0; i < list->count(); ++i) files << list->item(i)->text();
            QCOMPARE(files, expected);
        }
        // Dir1 holds the ancestors and then the subdirectories; activating one enters it.
        QCOMPARE(dirList->item(0)->text(), QDir::rootPath());
        const auto sub = dirList->findItems("sub", Qt::MatchEndsWith);
        QCOMPARE(sub.size(), 1);
        // Emitting the signal stands for a double click or Enter on the item.
        emit dirList->itemActivated(sub[0]);
        QCOMPARE(form.directoryPath(), dir().filePath("sub"));
        QCOMPARE(child<QListWidget>(form, "File1")->item(0)->text(), QString("inner.dxf"));
        QCOMPARE(child<QListWidget>(form, "File2")->count(), 0);
        // The parent appears among the ancestors and ends with its own folder name.
        const auto up = dirList->findItems(QDir(dir().path()).dirName(), Qt::MatchEndsWith);
        QCOMPARE(up.size(), 1);
        emit dirList->itemActivated(up[0]);
        QCOMPARE(form.directoryPath(), dir().path());

        // A drive that is not ready: the message, and the previous drive stays chosen.
        const int before = drive->currentIndex();
        // A path that does not exist stands for a drive that is not ready.
        drive->addItem("/not-mounted", "/not-mounted");
        drive->setCurrentIndex(drive->count() - 1);
        QCOMPARE(messages_.size(), std::size_t{1});
        QCOMPARE(messages_[0].title, QString::fromUtf8("ドライブの準備ができていません"));
        // The message text is the drive's path.
        QCOMPARE(messages_[0].text, QString("/not-mounted"));
        QCOMPARE(drive->currentIndex(), before);
        QCOMPARE(form.directoryPath(), dir().path());
    }
};

// Creates the application the widgets need, then runs every slot above.
QTEST_MAIN(Form1Test)
#include "form1_test.moc"
