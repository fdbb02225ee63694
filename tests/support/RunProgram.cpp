/*
 * Runs a child through QProcess, blocking the caller, and gathers its exit code and both output
 * streams once it has ended.
 */
#include "support/RunProgram.h"

#include <QProcess>
#include <QStringList>

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& workDir)
{
    QStringList list;
    for (const std::string& a : args)
        list << QString::fromStdString(a);
    QProcess process;
    if (!workDir.empty())
        process.setWorkingDirectory(QString::fromStdString(workDir));
    process.start(QString::fromStdString(program), list);
    ProgramRun run;
    // A failed start or a timeout leaves exitCode at -1 and drops any output so far.
    if (!process.waitForStarted() || !process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        run.err = "did not run to completion";
        return run;
    }
    // A crash also gives -1, but keeps what the program wrote.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}
