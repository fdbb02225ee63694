/*
 * Checks the wording of failure messages. A file error picks its sentence by errno and names the
 * path, while any other error gets the general text belonging to the command's resource id.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "app/document/DocumentFailureText.h"
#include "res/ResourceIds.h"

namespace {

TEST(DocumentFailureText, NamesTheCauseAndPathOrFallsBackToTheCommandsText)
{
    const QString path = "/home/u/chart.dat";
    const struct {
        DocumentFileStatus status;
        int errnoValue;
        // Only the OtherError rows depend on this id: the same status and errno give the open or
        // the save sentence according to it.
        int idOther;
        const char* text;
    } cases[] = {
        {DocumentFileStatus::FileError, ENOENT, AFX_IDP_FAILED_TO_OPEN_DOC, "/home/u/chart.dat was not found."},
        {DocumentFileStatus::FileError, EACCES, AFX_IDP_FAILED_TO_SAVE_DOC, "Access to /home/u/chart.dat was denied."},
        {DocumentFileStatus::FileError, ENOSPC, AFX_IDP_FAILED_TO_SAVE_DOC, "Disk full while accessing /home/u/chart.dat."},
        {DocumentFileStatus::OtherError, 0, AFX_IDP_FAILED_TO_OPEN_DOC, "Failed to open document."},
        {DocumentFileStatus::OtherError, 0, AFX_IDP_FAILED_TO_SAVE_DOC, "Failed to save document."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DocumentFailureText({c.status, c.errnoValue, false, false}, path, c.idOther), c.text) << c.text;
}

}  // namespace
