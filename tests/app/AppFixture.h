#pragma once

#include <functional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/CRezonixApp.h"

// Runs each case in a fresh, empty current folder, where "parameters.ini" is
// read and written, and restores the old folder afterwards.
class TempCurrentDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    }
    void TearDown() override { QDir::setCurrent(m_previous); }

    QString FilePath(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    QString m_previous;
};

// Starts the application as main() does and waits for its first picture.
class StartedApp : public TempCurrentDir {
protected:
    bool Start(const QStringList& args = {})
    {
        if (!m_app.InitInstance(QStringList{QStringLiteral("rezonix")} + args))
            return false;
        return QTest::qWaitFor([this] { return m_app.View()->m_dcMem.IsCreated(); }, 5000);
    }

    void TearDown() override
    {
        m_app.ExitInstance();
        TempCurrentDir::TearDown();
    }

    CRezonixApp m_app;
};

// Runs action once the next modal dialog is up, then lets the caller's exec() go on.
inline void WhenModal(std::function<void(QWidget*)> action)
{
    QTimer::singleShot(0, [action = std::move(action)] {
        QWidget* modal = nullptr;
        if (!QTest::qWaitFor([&modal] { return (modal = QApplication::activeModalWidget()) != nullptr; }, 5000)) {
            ADD_FAILURE() << "no modal dialog came up";
            return;
        }
        action(modal);
    });
}
