// The text of a scheme file error, for logs.
#include "model/scheme_file_error.h"

namespace {

// Gives each kind its fixed Russian phrase. UnknownVersion and Unexpected break out of the switch
// and get the generic phrase; text() then replaces the UnknownVersion phrase with one that names
// the version.
const char* WhatWentWrong(SchemeFileErrorKind kind) {
    switch (kind) {
        case SchemeFileErrorKind::CannotRead:
            return "файл отсутствует или не читается";
        case SchemeFileErrorKind::NotAFile:
            return "это не файл схемы, а папка, устройство или канал";
        case SchemeFileErrorKind::EmptyFile:
            return "файл пуст";
        case SchemeFileErrorKind::NotAScheme:
            return "файл не является схемой тепловой сети";
        case SchemeFileErrorKind::UnknownVersion:
            break;  // the text names the version
        case SchemeFileErrorKind::ExtraBytes:
            return "после последней записи в файле лишние данные";
        case SchemeFileErrorKind::CannotWrite:
            return "файл не удалось записать";
        case SchemeFileErrorKind::DamagedHeader:
            return "заголовок файла поврежден";
        case SchemeFileErrorKind::DamagedTable:
            return "описание таблицы или число ее записей повреждено";
        case SchemeFileErrorKind::BadValue:
            return "значение не является числом или датой";
        case SchemeFileErrorKind::UnknownField:
            return "в таблице программы нет такого поля";
        case SchemeFileErrorKind::MissingTable:
            return "для схемы старого формата не передана таблица";
        case SchemeFileErrorKind::CannotDescribe:
            return "таблица закрыта или ее поля нельзя описать в файле";
        case SchemeFileErrorKind::Unexpected:
            break;
    }
    return "непредвиденная ошибка";
}

}  // namespace

// Builds "where: what". The location parts come in the order table, record, field, and each is
// added only when set: a non-empty table, a record above 0, a non-empty field. With no part set,
// only the phrase is returned. Example: table Shem, record 12, field dp, BadValue gives "таблица
// Shem, запись 12, поле dp: значение не является числом или датой".
std::string SchemeFileError::text() const {
    std::string where;
    // The separator goes only between parts, so the first part has no leading comma.
    const auto add = [&where](const std::string& part) { where += (where.empty() ? "" : ", ") + part; };
    if (!table.empty()) add("таблица " + table);
    if (record > 0) add("запись " + std::to_string(record));
    if (!field.empty()) add("поле " + field);
    std::string what = WhatWentWrong(kind);
    // The version text comes from detail, which holds the version the file header names.
    if (kind == SchemeFileErrorKind::UnknownVersion)
        what = "версия файла схемы «" + detail +
               "» не поддерживается (программа читает версию 3.3 и схемы старого "
               "формата)";
    // None and Other add nothing; any other write problem appends its own text after a colon.
    if (kind == SchemeFileErrorKind::CannotWrite && write != FileWriteProblem::None && write != FileWriteProblem::Other)
        what += ": " + FileWriteProblemText(write);
    return where.empty() ? what : where + ": " + what;
}
