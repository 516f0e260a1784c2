/*
 * The Qt window: it creates the controls the layout names, sizes them from twips at the window's
 * DPI, and passes each user action (a drive, folder or file chosen, a button, the output format, a
 * dropped file) to logic_. The logic calls back through the setters and fill methods to update the
 * controls. The constructor must build the controls before placing them and before logic_.start()
 * fills them. Updates made for the logic are wrapped in signal blockers, so they do not come back
 * to the logic as a user's choice.
 */
#include "form1.h"

#include "captions.h"
#include "form1_layout.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace dxf2csv {
namespace {

/// Where a Drive1 or Dir1 line keeps the path it stands for.
constexpr int kPathRole = Qt::UserRole;

QString qt(const std::string& text) { return QString::fromStdString(text); }

/// The local file a drag carries first, or "" when it carries none.
QString firstLocalFile(const QMimeData* data) {
    // A drag with no URLs at all, such as plain text, carries no file.
    if (data == nullptr || !data->hasUrls()) return {};
    // URLs that are not local files are skipped, so the first local one wins even when a web link
    // comes before it.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return {};
}

} // namespace

void showMessageBox(QWidget* parent, const Message& message) {
    QMessageBox::critical(parent, qt(message.title), qt(message.text));
}

// An explicit dpi wins. Without one, the screen's logical DPI is used, and 96 when the widget has
// no screen yet.
Form1::Form1(QWidget* parent, std::optional<double> dpi)
    : QWidget(parent),
      dpi_(dpi ? *dpi : (screen() != nullptr ? screen()->logicalDotsPerInch() : 96.0)),
      logic_(*this, fileSystem_, preferences_) {
    setObjectName("Form1");
    setWindowTitle(QString::fromUtf8(captions::kStart));
    // The layout's size is the least that shows every control; a larger window gives txtDis
    // the room.
    setMinimumSize(pixels(layout::kClientWidth), pixels(layout::kClientHeight));
    resize(minimumSize());
    setAcceptDrops(true);
    buildControls();
    placeControls();
    logic_.start();
}

Form1::~Form1() = default;

// Rounds to the nearest pixel. At 96 dpi and 1440 twips per inch, 100 twips is 6.67 + 0.5, which
// truncates to 7 pixels.
int Form1::pixels(int twips) const { return static_cast<int>(twips * dpi_ / layout::kTwipsPerInch + 0.5); }

void Form1::placeControls() {
    // The room the window has beyond the layout's own size, possibly zero. pixelRect uses it to
    // stretch or move the controls that follow the window's edges.
    const int extraWidth = width() - pixels(layout::kClientWidth);
    const int extraHeight = height() - pixels(layout::kClientHeight);
    for (const layout::Place& place : layout::kPlaces) {
        auto* widget = findChild<QWidget*>(QString::fromLatin1(place.name.data(), static_cast<qsizetype>(place.name.size())));
        // Every place in the layout must have a control made in buildControls with the same object
        // name, or placing fails loudly.
        if (widget == nullptr) throw std::logic_error("Form1 has no control " + std::string(place.name));
        const layout::Rect at = layout::pixelRect(place, [this](int twips) { return pixels(twips); }, extraWidth, extraHeight);
        // A box or label shorter than its font needs would cut its text: it grows downwards.
        const bool scrolls = qobject_cast<QListWidget*>(widget) != nullptr || widget == txtDis_;
        // Lists and txtDis scroll, so they keep the layout's height even when it is shorter than
        // their size hint.
        const int height = scrolls ? at.height : std::max(at.height, widget->sizeHint().height());
        widget->setGeometry(at.left, at.top, at.width, height);
    }
}

void Form1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Qt can send a resize while the constructor is still building the controls, and placeControls
    // would then throw for a control not made yet.
    if (cboFormat_ != nullptr) placeControls(); // the controls are there: the last one made is
}

void Form1::dragEnterEvent(QDragEnterEvent* event) {
    // Refusing a drag that carries no local file shows the no-drop cursor, and no dropEvent
    // follows for it.
    if (!firstLocalFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent* event) {
    const QString file = firstLocalFile(event->mimeData());
    if (file.isEmpty()) return;
    event->acceptProposedAction();
    // toStdString gives UTF-8, the encoding the logic and FileSystem take every path in.
    logic_.chooseDrawing(file.toStdString());
}

void Form1::buildControls() {
    auto place = [](QWidget* widget, const char* name) {
        (void)layout::placeOf(name); // a name the layout lacks fails here, before any use
        widget->setObjectName(name);
    };
    auto button = [&](const char* caption, const char* name) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        place(b, name);
        return b;
    };
    auto label = [&](const char* caption, const char* name, QWidget* buddy) {
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        place(l, name);
        // The buddy gets the focus when the caption's & mnemonic is pressed, since the label
        // itself takes no focus.
        l->setBuddy(buddy);
        l->setFocusPolicy(Qt::NoFocus);
        return l;
    };
    auto fileList = [&](const char* name) {
        auto* list = new QListWidget(this);
        place(list, name);
        return list;
    };

    drive1_ = new QComboBox(this);
    place(drive1_, "Drive1");
    dir1_ = new QListWidget(this);
    place(dir1_, "Dir1");
    file1_ = fileList("File1");
    txtFileName_ = new QLineEdit(this);
    place(txtFileName_, "txtFileName");
    label1_ = label(captions::kLabel1, "Label1", txtFileName_);
    cmdCul1_ = button(captions::kCul1, "cmdCul1");
    cmdOpen_ = button(captions::kOpen, "cmdOpen");
    cmdCul2_ = button(captions::kCul2, "cmdCul2");
    cmdExit_ = button(captions::kExit, "cmdExit");
    txtDis_ = new QPlainTextEdit(this);
    place(txtDis_, "txtDis");
    txtDis_->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtDis_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDis_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDis_->setTabChangesFocus(true);
    txtFileS_ = new QLineEdit(this);
    place(txtFileS_, "txtFileS");
    label2_ = label(captions::kLabel2, "Label2", txtFileS_);
    txtFileR_ = new QLineEdit(QString::fromUtf8(captions::kDefaultTolerance), this);
    place(txtFileR_, "txtFileR");
    label3_ = label(captions::kLabel3, "Label3", txtFileR_);
    file2_ = fileList("File2");
    // A drawing dropped anywhere on the window is chosen: the text boxes would take its path
    // as text instead.
    for (QWidget* box : std::initializer_list<QWidget*>{txtFileName_, txtFileS_, txtFileR_, txtDis_}) box->setAcceptDrops(false);
    cboFormat_ = new QComboBox(this);
    place(cboFormat_, "cboFormat");
    // The combo's rows follow outputChoiceItems() one for one. The index handler below and
    // showOutputChoice through indexOf both rely on that order.
    for (const OutputChoiceItem& item : outputChoiceItems()) cboFormat_->addItem(QString::fromUtf8(item.caption));
    label4_ = label(captions::kLabel4, "Label4", cboFormat_);

    // Focus follows the tab indexes; the labels take none.
    QWidget* order[] = {drive1_, dir1_,    file1_,    txtFileName_, cmdCul1_, cmdOpen_, cmdCul2_,
                        cmdExit_, txtDis_, txtFileS_, txtFileR_,    file2_,   cboFormat_};
    // Each call links one control to the next, giving one chain from Drive1 to cboFormat.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

    connect(drive1_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index -1 comes while the combo is empty or being cleared. The root stored as item data
        // is passed along with the index.
        if (index >= 0) logic_.driveChosen(static_cast<std::size_t>(index), drive1_->itemData(index).toString().toStdString());
    });
    // itemActivated comes on a double-click or Enter, so a single click only moves the selection
    // in Dir1.
    connect(dir1_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (item != nullptr) logic_.openFolder(item->data(kPathRole).toString().toStdString());
    });
    connect(file1_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // Only the shown name is passed; the logic already knows the folder it listed.
        if (item != nullptr) logic_.fileChosen(item->text().toStdString());
    });
    connect(cmdCul1_, &QPushButton::clicked, this, [this] { logic_.run(); });
    connect(cmdCul2_, &QPushButton::clicked, this, [this] { logic_.runAll(); });
    connect(cmdOpen_, &QPushButton::clicked, this, [this] { logic_.openResult(); });
    connect(cboFormat_, &QComboBox::currentIndexChanged, this, [this](int index) {
        const auto items = outputChoiceItems();
        if (index >= 0 && static_cast<std::size_t>(index) < items.size())
            logic_.outputChosen(items[static_cast<std::size_t>(index)].choice);
    });
    // Exit quits the whole application, not just this window.
    connect(cmdExit_, &QPushButton::clicked, qApp, &QApplication::quit);
}

// The logic names a text box by Field, and controlName maps it to the object name. A Field with no
// such line edit is a logic error.
QLineEdit* Form1::field(Field which) const {
    const std::string_view name = controlName(which);
    auto* edit = findChild<QLineEdit*>(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    if (edit == nullptr) throw std::logic_error("Form1 has no field " + std::string(name));
    return edit;
}

std::string Form1::caption() const { return windowTitle().toStdString(); }

void Form1::setCaption(const std::string& caption) { setWindowTitle(qt(caption)); }

// Paints at once and runs pending events except user input. A caption such as the reading notice
// then shows before long work, and no click gets in meanwhile.
void Form1::paintNow() {
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

std::string Form1::text(Field which) const { return field(which)->text().toStdString(); }

void Form1::setText(Field which, const std::string& text) { field(which)->setText(qt(text)); }

void Form1::setReport(const std::string& report) {
    QString text = qt(report);
    // QPlainTextEdit would show a stray character for each CR, so CRLF line ends become LF.
    text.replace("\r\n", "\n");
    txtDis_->setPlainText(text);
    // A report longer than the box would hide where the result went below its last line.
    txtDis_->moveCursor(QTextCursor::End);
    txtDis_->ensureCursorVisible();
}

void Form1::fillDrives(const std::vector<Volume>& volumes, std::size_t current) {
    // Refilling changes the current index. Unblocked, that would call driveChosen as if the user
    // had picked a drive.
    const QSignalBlocker blocker(drive1_);
    drive1_->clear();
    for (const Volume& volume : volumes) drive1_->addItem(qt(volume.shown), qt(volume.root));
    drive1_->setCurrentIndex(static_cast<int>(current));
}

void Form1::chooseDrive(std::size_t index) {
    const QSignalBlocker blocker(drive1_);
    drive1_->setCurrentIndex(static_cast<int>(index));
}

void Form1::fillFolders(const std::vector<FolderLine>& lines, std::size_t current) {
    dir1_->clear();
    for (const FolderLine& line : lines) {
        auto* item = new QListWidgetItem(qt(line.text), dir1_);
        item->setData(kPathRole, qt(line.path));
    }
    dir1_->setCurrentRow(static_cast<int>(current));
}

void Form1::fillFiles(const std::vector<std::string>& drawings, const std::vector<std::string>& results) {
    // Both lists are cleared and refilled on each call, drawings in File1 and results in File2.
    for (const auto& [list, names] : {std::pair{file1_, &drawings}, std::pair{file2_, &results}}) {
        list->clear();
        for (const std::string& name : *names) list->addItem(qt(name));
    }
}

void Form1::selectFile(const std::string& name) {
    for (QListWidget* list : {file1_, file2_}) {
        // The blocker mutes the list's selection signals while it is changed. A list that lacks
        // the name keeps its current item.
        const QSignalBlocker quiet(list);
        const auto found = list->findItems(qt(name), Qt::MatchExactly);
        if (!found.isEmpty()) list->setCurrentItem(found.front());
    }
}

std::string Form1::selectedResult() const {
    const auto selected = file2_->selectedItems();
    // With nothing selected the result is "", and the logic then has no result to open.
    return selected.isEmpty() ? std::string() : selected.front()->text().toStdString();
}

void Form1::showOutputChoice(OutputChoice choice) {
    const QSignalBlocker blocker(cboFormat_);
    // Blocked so that showing a stored choice does not call outputChosen again.
    cboFormat_->setCurrentIndex(static_cast<int>(indexOf(choice)));
}

// False when the system finds no program for the file or cannot open it.
bool Form1::openWithSystem(const std::string& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(qt(path))); }

void Form1::showMessageBox(const Message& message) { dxf2csv::showMessageBox(this, message); }

} // namespace dxf2csv
