/*
 * Builds the Open and Save As dialogs and the failure box through their factory functions and
 * reads the settings back from the Qt objects. Two helpers look inside a dialog's child objects,
 * since the filter shown to the user and the patterns really applied can differ. Two tests go
 * further: one shows and closes both dialogs and then lists the settings folder, the other accepts
 * Save As for a new name and for an existing one.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include "app/document/FileDialogs.h"
#include "app/document/FileFailureBox.h"

namespace {

QString FilterShown(QFileDialog& dialog)
{
    // Found by the object name Qt gives the box in its own, non-native dialog. A missing box or a
    // second filter yields a text that no test expects, so the comparison fails and no null
    // pointer is read.
    auto* combo = dialog.findChild<QComboBox*>("fileTypeCombo");
    return combo && combo->count() == 1 ? combo->itemText(0) : QStringLiteral("<not one filter>");
}

QStringList PatternsApplied(QFileDialog& dialog)
{
    auto* model = dialog.findChild<QFileSystemModel*>();
    return model ? model->nameFilters() : QStringList{"<no model>"};
}

// Opening and saving add nothing anywhere: not even Qt's dialog history.
TEST(FileDialogs, LeaveNoSettingsBehind)
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    for (int i = 0; i < 2; ++i) {
        auto dialog = i == 0 ? MakeOpenFileDialog(nullptr) : MakeSaveAsFileDialog(nullptr, "Untitled");
        dialog->setDirectory(config.path());
        dialog->show();
        QApplication::processEvents();
        dialog->reject();
    }
    // Listed after both dialogs were shown and closed, with hidden entries included, so that a dot
    // file counts too.
    EXPECT_EQ(QDir(config.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

TEST(FileDialogs, OpenTakesOnlyAnExistingFileUnderOneFilterForEveryName)
{
    const auto dialog = MakeOpenFileDialog(nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Open");
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog->defaultSuffix(), QString());
    EXPECT_EQ(FilterShown(*dialog), "All Files (*.*)");
    // As a wildcard "*.*" wants a dot in the name; "*" also lets in a name such as "plain".
    EXPECT_EQ(PatternsApplied(*dialog), QStringList{"*"});
}

TEST(FileDialogs, SaveAsProposesTheNameAndAsksBeforeReplacing)
{
    const auto dialog = MakeSaveAsFileDialog(nullptr, "Untitled");
    EXPECT_EQ(dialog->windowTitle(), "Save As");
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
    EXPECT_EQ(dialog->defaultSuffix(), QString());
    EXPECT_EQ(FilterShown(*dialog), "All Files (*.*)");
    EXPECT_EQ(PatternsApplied(*dialog), QStringList{"*"});
    EXPECT_EQ(dialog->selectedFiles().value(0), QDir::current().absoluteFilePath("Untitled"));
}

// Drives the real Save As dialog: a new name comes back as typed, without an
// extension; an existing one is first put to the user, and "No" keeps the
// dialog open.
TEST(FileDialogs, SaveAsReturnsTheNameAsTypedAndQuestionsAnExistingFile)
{
    QTemporaryDir dir;
    const auto fresh = dir.filePath("plain");
    const auto dialog = MakeSaveAsFileDialog(nullptr, fresh);
    QStringList chosen;
    QObject::connect(dialog.get(), &QFileDialog::filesSelected, [&](const QStringList& f) { chosen = f; });
    // accept() is protected in QFileDialog but public in QDialog; the call is virtual, so the file
    // dialog's own version still runs.
    static_cast<QDialog*>(dialog.get())->accept();  // as the Save button does
    EXPECT_EQ(chosen, QStringList{fresh});

    const auto existing = dir.filePath("taken");
    QFile(existing).open(QIODevice::WriteOnly);
    const auto again = MakeSaveAsFileDialog(nullptr, existing);
    QString question;
    // accept() does not return while the question is open, so the answer is queued first and runs
    // in the question's own event loop. If no question comes up, the text stays empty and the
    // check below fails.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            question = box->text();
            box->button(QMessageBox::No)->click();
        }
    });
    again->show();
    static_cast<QDialog*>(again.get())->accept();
    EXPECT_TRUE(question.contains("taken")) << question.toStdString();
    EXPECT_EQ(again->result(), QDialog::Rejected);  // still open, nothing chosen
}

TEST(FileFailureBox, WarnsUnderTheApplicationNameWithOneOkButton)
{
    const auto box = MakeFileFailureBox(nullptr, "/tmp/x was not found.");
    EXPECT_EQ(box->windowTitle(), "Vexel");
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    EXPECT_EQ(box->text(), "/tmp/x was not found.");
}

}  // namespace
