/*
 * Keeps the program's texts in one map from id to string and answers lookups from it. Command
 * prompts and file errors both go through LoadString: a prompt is the first line of a command's
 * string, while an error first has its errno value turned into a string id and then gets the path
 * put in. An id without a row is no failure but gives an empty text.
 */
#include "res/StringTable.h"

#include <cerrno>
#include <unordered_map>

namespace {

// Ids must be unique here: the map holds one string per id, so a second row with the same id is
// not kept beside the first.
const std::unordered_map<int, QString>& Table()
{
    // Built on the first call and kept until the process ends; C++ makes this initialization
    // happen once even if threads race for it.
    static const std::unordered_map<int, QString> table = {
        {IDP_OLE_INIT_FAILED,
         QStringLiteral("Ошибка инициализации OLE. Проверьте, что у вас в системе библиотеки OLE подхолящей версии.")},
        {IDR_MAINFRAME, QStringLiteral("Vexel\n\nRezonix\n\n\nRezonix.Document\nRezonix.Document")},
        {AFX_IDS_APP_TITLE, QStringLiteral("Vexel")},
        {AFX_IDS_IDLEMESSAGE, QStringLiteral("Готов")},
        {ID_FILE_NEW, QStringLiteral("Создать новый документ\nНовый")},
        {ID_FILE_OPEN, QStringLiteral("Открыть существующий документ\nОткрыть")},
        {ID_FILE_CLOSE, QStringLiteral("Закрыть документ\nЗакрыть")},
        {ID_FILE_SAVE, QStringLiteral("Сохранить текущий документ\nСохранить")},
        {ID_FILE_SAVE_AS, QStringLiteral("Сохранить текущий документ под новым именем\nСохранить как")},
        {ID_FILE_PAGE_SETUP, QStringLiteral("Настроить параметры страницы при печати\nНастройка страниц")},
        {ID_FILE_PRINT_SETUP, QStringLiteral("Выбрать принтер и его параметры\nПараметры страницы")},
        {ID_FILE_PRINT, QStringLiteral("Напечатать текущий документ\nПечать")},
        {ID_FILE_PRINT_PREVIEW, QStringLiteral("Просмотр содержимого перед печатью\nПредварительный просмотр")},
        {ID_APP_ABOUT, QStringLiteral("Показать информацию о программе, ее версии и авторах\nО программе")},
        {ID_APP_EXIT, QStringLiteral("Выход из программы\nЗавершить работу")},
        {AFX_IDS_SCMAXIMIZE, QStringLiteral("Развернуть окно до максимального размера")},
        {AFX_IDS_PREVIEW_CLOSE, QStringLiteral("Выйти из режима предварительного просмотра\nЗакрыть просмотр")},

        {AFX_IDS_OPENFILE, QStringLiteral("Open")},
        {AFX_IDS_SAVEFILE, QStringLiteral("Save As")},
        {AFX_IDS_ALLFILTER, QStringLiteral("All Files (*.*)")},
        {AFX_IDS_UNTITLED, QStringLiteral("Untitled")},
        {AFX_IDP_FAILED_TO_OPEN_DOC, QStringLiteral("Failed to open document.")},
        {AFX_IDP_FAILED_TO_SAVE_DOC, QStringLiteral("Failed to save document.")},
        {AFX_IDP_FAILED_TO_CREATE_DOC, QStringLiteral("Failed to create empty document.")},
        {AFX_IDP_UNREG_DONE,
         QStringLiteral("System registry entries have been removed and the INI file (if any) was deleted.")},
        {AFX_IDP_COMMAND_FAILURE, QStringLiteral("Command failed.")},
        {AFX_IDP_FAILED_TO_START_PRINT, QStringLiteral("Could not start print job.")},
        {AFX_IDS_RESOURCE_EXCEPTION, QStringLiteral("A required resource was unavailable.")},
        {AFX_IDS_ONEPAGE, QStringLiteral("&One Page")},
        {AFX_IDS_TWOPAGE, QStringLiteral("&Two Page")},
        {AFX_ID_PREVIEW_PRINT, QStringLiteral("&Print...")},
        {AFX_ID_PREVIEW_NEXT, QStringLiteral("&Next Page")},
        {AFX_ID_PREVIEW_PREV, QStringLiteral("Pre&v Page")},
        {AFX_ID_PREVIEW_ZOOMIN, QStringLiteral("Zoom &In")},
        {AFX_ID_PREVIEW_ZOOMOUT, QStringLiteral("Zoom &Out")},
        {AFX_ID_PREVIEW_CLOSE, QStringLiteral("&Close")},

        {AFX_IDP_FILE_NONE, QStringLiteral("No error occurred while accessing %1.")},
        {AFX_IDP_FILE_GENERIC, QStringLiteral("An unknown error occurred while accessing %1.")},
        {AFX_IDP_FILE_NOT_FOUND, QStringLiteral("%1 was not found.")},
        {AFX_IDP_FILE_BAD_PATH, QStringLiteral("%1 contains an invalid path.")},
        {AFX_IDP_FILE_TOO_MANY_OPEN,
         QStringLiteral("%1 could not be opened because there are too many open files.")},
        {AFX_IDP_FILE_ACCESS_DENIED, QStringLiteral("Access to %1 was denied.")},
        {AFX_IDP_FILE_INVALID_FILE, QStringLiteral("An invalid file handle was associated with %1.")},
        {AFX_IDP_FILE_REMOVE_CURRENT,
         QStringLiteral("%1 could not be removed because it is the current directory.")},
        {AFX_IDP_FILE_DIR_FULL, QStringLiteral("%1 could not be created because the directory is full.")},
        {AFX_IDP_FILE_BAD_SEEK, QStringLiteral("Seek failed on %1")},
        {AFX_IDP_FILE_HARD_IO, QStringLiteral("A hardware I/O error was reported while accessing %1.")},
        {AFX_IDP_FILE_SHARING, QStringLiteral("A sharing violation occurred while accessing %1.")},
        {AFX_IDP_FILE_LOCKING, QStringLiteral("A locking violation occurred while accessing %1.")},
        {AFX_IDP_FILE_DISKFULL, QStringLiteral("Disk full while accessing %1.")},
        {AFX_IDP_FILE_EOF, QStringLiteral("An attempt was made to access %1 past its end.")},
    };
    return table;
}

// Folds the many errno values into the few file errors that have a text. Each id returned here
// needs a row containing %1 in Table(), or FileErrorText would lose the path.
int FileErrorId(int errnoValue)
{
    switch (errnoValue) {
    // Zero also gets a text, "No error occurred...", so the caller has to save errno right after
    // the failed call, before another call changes it.
    case 0:
        return AFX_IDP_FILE_NONE;
    case ENOENT:
        return AFX_IDP_FILE_NOT_FOUND;
    // All four blame the path itself: a parent that is no directory, a name too long, too many
    // symbolic links, or an argument the system refuses.
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
        return AFX_IDP_FILE_BAD_PATH;
    case EMFILE:
    case ENFILE:
        return AFX_IDP_FILE_TOO_MANY_OPEN;
    case EACCES:
    case EPERM:
    case EROFS:
    // open() gives EISDIR when a directory is opened for writing.
    case EISDIR:
        return AFX_IDP_FILE_ACCESS_DENIED;
    case EBADF:
        return AFX_IDP_FILE_INVALID_FILE;
    case EBUSY:
    // ETXTBSY means writing to a program file that is being executed, the nearest POSIX has to a
    // sharing violation.
    case ETXTBSY:
        return AFX_IDP_FILE_SHARING;
    case ENOLCK:
        return AFX_IDP_FILE_LOCKING;
    // A used-up quota or a file over the size limit also reads as "Disk full", though the disk may
    // have room left.
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return AFX_IDP_FILE_DISKFULL;
    case ESPIPE:
        return AFX_IDP_FILE_BAD_SEEK;
    case EIO:
        return AFX_IDP_FILE_HARD_IO;
    // Any other value, EAGAIN for example, still gives a text that names the file.
    default:
        return AFX_IDP_FILE_GENERIC;
    }
}

}  // namespace

QString LoadString(int id)
{
    const auto& table = Table();
    const auto it = table.find(id);
    // QString shares its data, so returning the stored string by value copies no characters.
    return it == table.end() ? QString() : it->second;
}

QString CommandPrompt(int id)
{
    // Field 0 alone: "Создать новый документ\nНовый" gives "Создать новый документ". A string
    // without a line feed comes back whole, and an empty one stays empty.
    return LoadString(id).section(QLatin1Char('\n'), 0, 0);
}

QString FileErrorText(int errnoValue, const QString& fullPath)
{
    // arg() runs once and does not scan what it inserts, so a path that itself contains "%1"
    // appears unchanged.
    return LoadString(FileErrorId(errnoValue)).arg(fullPath);
}
