/*
 * Puts the program's dialogs on the screen as Qt widgets, sized in dialog units, while the dialog
 * objects keep the state and take the decisions. The configuration and organ information dialogs
 * are filled from their object, block in exec() and hand the input back before returning. The
 * capture, progress and wait boxes are created at first use and then reused: Show binds a box to
 * its dialog, Update refreshes it only while it is bound to that dialog, and Close unbinds and
 * hides it. A close by the user travels the other way, through BoxWindow::reject to the dialog's
 * UserClose.
 */
#include "qt/qt_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <utility>

#include "dialogs/capture_id_dialog.h"
#include "dialogs/configuration_dialog.h"
#include "dialogs/organ_info_dialog.h"
#include "dialogs/progress_dialog.h"
#include "dialogs/wait_dialog.h"
#include "qt/qt_text.h"
#include "resources/strings.h"

namespace harmovel::platform {

namespace {

// Push buttons of the templates are 50 x 14 dialog units.
constexpr int kButtonWidthDlu = 50;
constexpr int kButtonHeightDlu = 14;

// Texts reach the dialogs as bytes: file names in UTF-8, the organ's texts one byte a
// character. Whatever is not UTF-8 is read as the organ's characters.
QString ToQString(const std::string& text) { return FromMixedText(text); }

// The organ's own fields: one byte a character, both ways.
QString OrganText(const std::string& text) { return FromLatin1Text(text); }

// CustomizeWindowHint turns off the platform's default set of caption buttons, so that only those
// named here appear. No maximise button is among them.
Qt::WindowFlags DialogFlags(bool minimisable) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (minimisable) flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

// Static text of the program's own: never read as markup, whatever a name holds.
QLabel* PlainLabel(const QString& text, QWidget* parent, const char* name = nullptr) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    if (name != nullptr) label->setObjectName(QString::fromLatin1(name));
    return label;
}

QPushButton* TemplateButton(const char* text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    // A minimum, not a fixed size: a longer text still widens the button.
    button->setMinimumSize(DialogUnitsToPixels(parent->font(), kButtonWidthDlu, kButtonHeightDlu));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press the
    // one with the focus. Switched off, Enter goes to the button the caller makes the default.
    button->setAutoDefault(false);
    return button;
}

// The stretch in front pushes the buttons to the right, in the order given. The row has no parent
// yet; the caller must add it to a layout.
QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* b : buttons) row->addWidget(b);
    return row;
}

// The margins of a template in dialog units, for a layout.
void SetMarginsDlu(QLayout& layout, const QFont& font, int left, int top, int right, int bottom) {
    // Each call converts one horizontal and one vertical margin, since the two directions have
    // different units.
    const QSize lt = DialogUnitsToPixels(font, left, top);
    const QSize rb = DialogUnitsToPixels(font, right, bottom);
    layout.setContentsMargins(lt.width(), lt.height(), rb.width(), rb.height());
}

// A modal dialog fixed at the size its contents need, never smaller than its template.
void FixSize(QDialog& dialog, int widthDlu, int heightDlu) {
    // Needs the finished layout: the size hint counts only what has been added, and activating
    // brings it up to date before the window is first shown.
    dialog.layout()->activate();
    dialog.setFixedSize(
        dialog.sizeHint().expandedTo(DialogUnitsToPixels(dialog.font(), widthDlu, heightDlu)));
}

}  // namespace

// A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
// height, both rounded to the nearest pixel for sizes that are not negative.
QSize DialogUnitsToPixels(const QFont& font, int widthDlu, int heightDlu) {
    const QFontMetrics metrics(font);
    // The platform's base units: the average width of the 52 letters, rounded, and the height.
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Halves round up: letters 390 pixels wide give 390 / 26 = 15 and (15 + 1) / 2 = 8, for an
    // average of 7.5. With a height of 16, a button of 50 x 14 units then measures 402 / 4 = 100
    // by 228 / 8 = 28 pixels.
    const int baseX = (letters / 26 + 1) / 2;
    const int baseY = metrics.height();
    return {(widthDlu * baseX + 2) / 4, (heightDlu * baseY + 4) / 8};
}

// --- the boxes shown while the caller goes on

// Tells its dialog when the user closes it (close box, cancel key, EXIT) and forgets the
// dialog when the program closes it.
class BoxWindow : public QDialog {
  public:
    BoxWindow(QWidget* parent, bool minimisable) : QDialog(parent, DialogFlags(minimisable)) {
        // Blocks input to the program's other windows even though show() returns at once, unlike
        // exec().
        setWindowModality(Qt::ApplicationModal);
    }

    // The pointer is not owned: the dialog must live until the box is dismissed, closed by the
    // user or bound to another dialog. Binding anew does not tell the previous dialog.
    void Bind(ModelessDialog* dialog) { bound_ = dialog; }
    bool IsBoundTo(const ModelessDialog& dialog) const { return bound_ == &dialog; }

    // A reused box may already be visible, where show() changes nothing; the other two calls bring
    // it to the front and give it the focus.
    void Open() {
        show();
        raise();
        activateWindow();
    }
    // Does not pass through reject(), so the dialog is not told of a close that came from the
    // program. Unbound, the box also ignores later updates.
    void Dismiss() {
        bound_ = nullptr;
        hide();
    }

    // QDialog calls this for the close box and the cancel key, so every close by the user ends up
    // in one place. Without a bound dialog it only hides the box.
    void reject() override {
        // Forgotten first: the dialog's ended callback may close this box itself.
        if (ModelessDialog* dialog = std::exchange(bound_, nullptr)) dialog->UserClose();
        // The callback may have hidden the box by now; hiding it again does no harm.
        QDialog::reject();
    }

  private:
    // Null before the first Bind and after a close from either side.
    ModelessDialog* bound_ = nullptr;
};

// Two lines of text over an EXIT button. The labels start empty and are filled by Show.
class CaptureIdWindow : public BoxWindow {
  public:
    explicit CaptureIdWindow(QWidget* parent) : BoxWindow(parent, false) {
        setObjectName(QStringLiteral("captureIdDialog"));
        setWindowTitle(QString::fromLatin1(CaptureIdDialog::kTitle));
        // Only the width is wanted here, so the height is passed as 0.
        const int lineWidth =
            DialogUnitsToPixels(font(), CaptureIdDialog::kLineWidthDlu, 0).width();
        line1_ = PlainLabel({}, this, "line1");
        line2_ = PlainLabel({}, this, "line2");
        line1_->setMinimumWidth(lineWidth);
        line2_->setMinimumWidth(lineWidth);
        QPushButton* exit = TemplateButton(CaptureIdDialog::kExitText, "exitButton", this);
        exit->setDefault(true);
        // reject is virtual, so the button reaches BoxWindow's override and tells the dialog just
        // as the close box does.
        connect(exit, &QPushButton::clicked, this, &QDialog::reject);

        auto* layout = new QVBoxLayout(this);
        SetMarginsDlu(*layout, font(), 9, 9, 9, 7);
        layout->setSpacing(DialogUnitsToPixels(font(), 0, 5).height());
        layout->addWidget(line1_);
        layout->addWidget(line2_);
        layout->addStretch(1);
        layout->addLayout(ButtonRow({exit}));
        // Lines of another length resize the box to fit them.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        setMinimumSize(
            DialogUnitsToPixels(font(), CaptureIdDialog::kWidthDlu, CaptureIdDialog::kHeightDlu));
    }

    void Show(const CaptureIdDialog& dialog) {
        line1_->setText(ToQString(dialog.line1()));
        line2_->setText(ToQString(dialog.line2()));
    }

  private:
    QLabel* line1_;
    QLabel* line2_;
};

// The one box that can be minimised. Its size is fixed and the bar is placed by hand, so it has no
// layout.
class ProgressWindow : public BoxWindow {
  public:
    explicit ProgressWindow(QWidget* parent) : BoxWindow(parent, true) {
        setObjectName(QStringLiteral("progressDialog"));
        bar_ = new QProgressBar(this);
        bar_->setObjectName(QStringLiteral("progressBar"));
        bar_->setTextVisible(false);
        // The template's places: the bar at (7, 12), 185 x 11, in a box of 200 x 35.
        const QSize origin = DialogUnitsToPixels(font(), 7, 12);
        bar_->setGeometry(QRect(QPoint(origin.width(), origin.height()),
                                DialogUnitsToPixels(font(), ProgressDialog::kBarWidthDlu,
                                                    ProgressDialog::kBarHeightDlu)));
        setFixedSize(
            DialogUnitsToPixels(font(), ProgressDialog::kWidthDlu, ProgressDialog::kHeightDlu));
    }

    // Called on opening and again for each update; it sets everything afresh from the dialog and
    // remembers nothing itself.
    void Show(const ProgressDialog& dialog) {
        setWindowTitle(ToQString(dialog.title()));
        // An empty range would make the bar a busy indicator; it stays an empty bar instead.
        if (dialog.high() > dialog.low()) {
            // The range comes before the value, because a progress bar ignores a value outside its
            // current range.
            bar_->setRange(dialog.low(), dialog.high());
        } else {
            // With low and high both 0 the range becomes 0 to 1, where position 0 shows as an
            // empty bar.
            bar_->setRange(dialog.low(), dialog.low() + 1);
        }
        bar_->setValue(dialog.position());
        // Uploads at a fixed pace say in the bar how long they still take.
        const QString left = ToQString(dialog.timeLeftText());
        // Without a time left the text is hidden, and the bar shows no percentage either.
        bar_->setTextVisible(!left.isEmpty());
        // The text serves as Qt's format string, in which %p, %v and %m would be replaced by
        // numbers.
        bar_->setFormat(left);
        bar_->setAlignment(Qt::AlignCenter);
    }

  protected:
    // Clearing the maximised state raises this event once more; the flag is gone by then, so it
    // does not repeat.
    void changeEvent(QEvent* event) override {
        // The box can be moved and minimised, never maximised.
        if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
            setWindowState(windowState() & ~Qt::WindowMaximized);
        // The base class sees the event in either case.
        BoxWindow::changeEvent(event);
    }

  private:
    QProgressBar* bar_;
};

// Nothing but the caption bar: the message is the window's title.
class WaitWindow : public BoxWindow {
  public:
    explicit WaitWindow(QWidget* parent) : BoxWindow(parent, false) {
        setObjectName(QStringLiteral("waitDialog"));
        // There is no layout to give the window a size, so the template's is set directly.
        setFixedSize(DialogUnitsToPixels(font(), WaitDialog::kWidthDlu, WaitDialog::kHeightDlu));
    }

    void Show(const WaitDialog& dialog) { setWindowTitle(ToQString(dialog.caption())); }
};

// --- the host

QtDialogHost::QtDialogHost(QWidget* parent, std::string applicationTitle)
    : parent_(parent),
      title_(QString::fromStdString(applicationTitle.empty() ? resources::kApplicationTitle
                                                             : applicationTitle)) {}

// The boxes are children of parent_. If that went first it has deleted them, the pointers read
// null and these deletes do nothing.
QtDialogHost::~QtDialogHost() {
    delete capture_.data();
    delete progress_.data();
    delete wait_.data();
}

// Null until the first box of its kind is shown. A closed box is kept, so the pointer does not say
// whether it is visible.
QWidget* QtDialogHost::captureIdWindow() const { return capture_.data(); }
QWidget* QtDialogHost::progressWindow() const { return progress_.data(); }
QWidget* QtDialogHost::waitWindow() const { return wait_.data(); }

bool QtDialogHost::RunConfigurationDialog(ConfigurationDialog& dialog) {
    // The window lives on the stack, and the widgets in it are its children, so both ways out of
    // this function clean them up.
    QDialog window(parent_, DialogFlags(false));
    window.setObjectName(QStringLiteral("configurationDialog"));
    window.setWindowTitle(QString::fromLatin1(ConfigurationDialog::kTitle));
    const QFont& font = window.font();

    // Gets its parent when the window's layout takes it in below, as does the options group.
    auto* portGroup = new QGroupBox(QString::fromLatin1(ConfigurationDialog::kPortGroupText));
    QLabel* portLabel = PlainLabel(QString::fromLatin1(ConfigurationDialog::kPortLabel), &window);
    auto* portList = new QComboBox(&window);
    portList->setObjectName(QStringLiteral("portList"));
    // Entries go in by port number, so that a row of the list can be handed to SelectPort
    // unchanged.
    for (size_t i = 0; i < dialog.portNames().size(); ++i) portList->addItem(ToQString(dialog.portLabel(i)));
    // A device the system does not list can be typed in; it is taken at OK, not added here.
    portList->setEditable(true);
    portList->setInsertPolicy(QComboBox::NoInsert);
    // Filling the list selects its first entry by itself, so the dialog's choice is set
    // afterwards. A negative index means no port: no entry is selected and the line is empty.
    portList->setCurrentIndex(dialog.portIndex());
    if (dialog.portIndex() < 0) portList->setEditText({});
    portList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    portList->setMinimumWidth(DialogUnitsToPixels(font, 54, 0).width());
    portLabel->setBuddy(portList);
    portLabel->setMinimumWidth(DialogUnitsToPixels(font, 36, 0).width());
    auto* portRow = new QHBoxLayout(portGroup);
    SetMarginsDlu(*portRow, font, 12, 6, 12, 6);
    portRow->addWidget(portLabel);
    portRow->addWidget(portList, 1);

    auto* optionsGroup = new QGroupBox(QString::fromLatin1(ConfigurationDialog::kOptionsGroupText));
    auto* autoLink = new QCheckBox(QString::fromLatin1(ConfigurationDialog::kAutoLinkText));
    autoLink->setObjectName(QStringLiteral("autoLink"));
    autoLink->setChecked(dialog.autoLink());
    auto* optionsRow = new QVBoxLayout(optionsGroup);
    SetMarginsDlu(*optionsRow, font, 12, 6, 12, 6);
    optionsRow->addWidget(autoLink);

    QPushButton* ok = TemplateButton(ConfigurationDialog::kOkText, "okButton", &window);
    QPushButton* cancel = TemplateButton(ConfigurationDialog::kCancelText, "cancelButton", &window);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &window, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &window, &QDialog::reject);

    auto* layout = new QVBoxLayout(&window);
    SetMarginsDlu(*layout, font, 7, 3, 7, 7);
    if (!dialog.openFailureText().empty()) {
        // Why the dialog came up: the port that would not open and what to do about it.
        QLabel* failure = PlainLabel(ToQString(dialog.openFailureText()), &window, "openFailure");
        failure->setWordWrap(true);
        failure->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // A wrapped label could be laid out narrow and tall; this fixes its line length before
        // FixSize measures the window.
        failure->setMinimumWidth(DialogUnitsToPixels(font, 200, 0).width());
        layout->addWidget(failure);
    }
    layout->addWidget(portGroup);
    layout->addWidget(optionsGroup);
    layout->addLayout(ButtonRow({ok, cancel}));
    // Comes after the last widget, because the size no longer follows the contents.
    FixSize(window, ConfigurationDialog::kWidthDlu, ConfigurationDialog::kHeightDlu);
    portList->setFocus();

    // Cancel, the cancel key and the close box all end here, and nothing entered in the window is
    // handed over.
    if (window.exec() != QDialog::Accepted) {
        dialog.Cancel();
        return false;
    }
    // The text shown is the choice: an entry of the list, or what was typed.
    const int chosen = portList->currentIndex();
    // Typing does not have to move the current index, so the text is compared too. With entry 1
    // selected and another path typed over it, the index may still be 1, but the texts differ and
    // the typed path is used.
    if (chosen >= 0 && portList->currentText() == portList->itemText(chosen))
        dialog.SelectPort(chosen);
    else
        dialog.EnterPort(portList->currentText().toStdString());  // a device path, in UTF-8
    dialog.SetAutoLink(autoLink->isChecked());
    // Last, when the port and the option are both in place.
    dialog.Accept();
    return true;
}

bool QtDialogHost::RunOrganInfoDialog(OrganInfoDialog& dialog) {
    using F = OrganInfoDialog;
    QDialog window(parent_, DialogFlags(false));
    window.setObjectName(QStringLiteral("organInfoDialog"));
    window.setWindowTitle(QString::fromLatin1(F::kTitle));
    const QFont& font = window.font();
    const QFontMetrics metrics(font);

    // Indexed by the field's number, so the order must match the Field enumeration. The same
    // number is the field's row in the grid.
    static constexpr const char* kNames[F::kFieldCount] = {"code",     "model",    "version",
                                                           "language", "sections", "release",
                                                           "notepad",  "layoutId", "machineId"};
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(DialogUnitsToPixels(font, 6, 0).width());
    grid->setColumnStretch(1, 1);
    // Captions for all the fields; the values beside them follow in three steps: static texts, the
    // notepad and the two number boxes.
    for (int f = 0; f < F::kFieldCount; ++f) {
        const std::string_view label = F::Label(static_cast<F::Field>(f));
        QLabel* caption = PlainLabel(
            QString::fromLatin1(label.data(), static_cast<qsizetype>(label.size())), &window);
        // The caption of the tall field stands level with its first line instead of its middle.
        caption->setAlignment(Qt::AlignRight |
                              (f == F::kRelease ? Qt::AlignTop : Qt::AlignVCenter));
        grid->addWidget(caption, f, 0);
    }
    // The static fields, one line each; RELEASE four lines high.
    for (int f = F::kCode; f <= F::kRelease; ++f) {
        QLabel* value =
            PlainLabel(OrganText(dialog.Text(static_cast<F::Field>(f))), &window, kNames[f]);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (f == F::kRelease) {
            value->setWordWrap(true);
            value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            // Keeps the full height even when the text is shorter, so the rows below stay in
            // place.
            value->setMinimumHeight(metrics.lineSpacing() * F::kReleaseLines);
        }
        grid->addWidget(value, f, 1);
    }

    auto* notepad = new QLineEdit(OrganText(dialog.notepad()), &window);
    notepad->setObjectName(QString::fromLatin1(kNames[F::kNotepad]));
    notepad->setMaxLength(F::kNotepadMaxLength);
    // Characters the organ's notepad can hold, so what is shown is what gets stored.
    notepad->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[\\x{20}-\\x{7E}\\x{A0}-\\x{FF}]*")), notepad));
    notepad->setMinimumWidth(metrics.averageCharWidth() * (F::kNotepadMaxLength + 3));
    grid->addWidget(notepad, F::kNotepad, 1);

    // Builds a box for a number of at most kIdMaxDigits digits. The validator lets an empty text
    // through as well. A disabled box still shows its number but cannot be edited.
    auto idBox = [&](F::Field f, bool enabled) {
        auto* box = new QLineEdit(OrganText(dialog.Text(f)), &window);
        box->setObjectName(QString::fromLatin1(kNames[f]));
        box->setMaxLength(F::kIdMaxDigits);
        box->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
        // Room for four digits in the current font and some space around them.
        box->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("0000")) +
                           DialogUnitsToPixels(font, 8, 0).width());
        box->setEnabled(enabled);
        grid->addWidget(box, f, 1, Qt::AlignLeft);
        return box;
    };
    idBox(F::kLayoutId, dialog.layoutIdEnabled());
    QLineEdit* machineId = idBox(F::kMachineId, dialog.machineIdEnabled());

    QPushButton* ok = TemplateButton(F::kOkText, "okButton", &window);
    ok->setDefault(true);
    // Not connected to accept() directly, because the dialog may refuse the input and the window
    // must then stay open. Capturing by reference works since exec() runs inside this function,
    // while the locals exist.
    QObject::connect(ok, &QPushButton::clicked, &window, [&] {
        // One byte a character, as the organ's texts are kept. The notepad's validator admits only
        // characters that have such a byte. Both fields are handed over before the check, so a
        // refused OK leaves them set in the dialog.
        dialog.SetNotepad(notepad->text().toLatin1().toStdString());
        dialog.SetMachineIdText(machineId->text().toLatin1().toStdString());
        std::string message;
        if (dialog.Accept(&message)) {
            window.accept();
            return;
        }
        QMessageBox box(QMessageBox::Critical, title_, ToQString(message), QMessageBox::Ok,
                        &window);
        // The message is shown literally, not read as markup.
        box.setTextFormat(Qt::PlainText);
        box.exec();
        // Back to the machine number with its text selected, so that typing replaces it.
        machineId->setFocus();
        machineId->selectAll();
    });

    auto* layout = new QVBoxLayout(&window);
    SetMarginsDlu(*layout, font, 7, 7, 7, 7);
    layout->setSpacing(DialogUnitsToPixels(font, 0, 7).height());
    layout->addLayout(grid);
    layout->addLayout(ButtonRow({ok}));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The notepad has the focus at the start, not the first widget in tab order.
    notepad->setFocus();

    // The window is accepted only after the dialog's own Accept has agreed; any other way of
    // closing it returns false.
    return window.exec() == QDialog::Accepted && dialog.accepted();
}

bool QtDialogHost::ShowCaptureIdDialog(CaptureIdDialog& dialog) {
    // Created once and kept for later calls, also after the user has closed it.
    if (capture_.isNull()) capture_ = new CaptureIdWindow(parent_);
    capture_->Bind(&dialog);
    // Filled before it opens, so a reused box does not show the texts of its last use.
    capture_->Show(dialog);
    capture_->Open();
    return true;
}

void QtDialogHost::UpdateCaptureIdDialog(const CaptureIdDialog& dialog) {
    // Updates from a dialog whose box was closed, or has since been bound to another dialog, are
    // dropped.
    if (!capture_.isNull() && capture_->IsBoundTo(dialog)) capture_->Show(dialog);
}

// Takes no dialog: it dismisses the box whichever dialog is bound to it, and does nothing if none
// was ever shown.
void QtDialogHost::CloseCaptureIdDialog() {
    if (!capture_.isNull()) capture_->Dismiss();
}

bool QtDialogHost::ShowProgressDialog(ProgressDialog& dialog) {
    if (progress_.isNull()) progress_ = new ProgressWindow(parent_);
    progress_->Bind(&dialog);
    progress_->Show(dialog);
    // The box may have been left minimised at its last use; it opens restored.
    progress_->setWindowState(progress_->windowState() & ~Qt::WindowMinimized);
    progress_->Open();
    return true;
}

// Leaves a minimised box minimised, since only ShowProgressDialog restores it.
void QtDialogHost::UpdateProgressDialog(const ProgressDialog& dialog) {
    if (!progress_.isNull() && progress_->IsBoundTo(dialog)) progress_->Show(dialog);
}

// The box stays in memory with its old range and texts, which the next ShowProgressDialog
// replaces.
void QtDialogHost::CloseProgressDialog() {
    if (!progress_.isNull()) progress_->Dismiss();
}

// Returns at once with the box open; the caller carries on and closes it with CloseWaitDialog.
bool QtDialogHost::ShowWaitDialog(WaitDialog& dialog) {
    if (wait_.isNull()) wait_ = new WaitWindow(parent_);
    wait_->Bind(&dialog);
    wait_->Show(dialog);
    wait_->Open();
    return true;
}

// Changes the title only, without bringing the box to the front.
void QtDialogHost::UpdateWaitDialog(const WaitDialog& dialog) {
    if (!wait_.isNull() && wait_->IsBoundTo(dialog)) wait_->Show(dialog);
}

// Unbinding comes with it, so the dialog object may be destroyed afterwards.
void QtDialogHost::CloseWaitDialog() {
    if (!wait_.isNull()) wait_->Dismiss();
}

}  // namespace harmovel::platform
