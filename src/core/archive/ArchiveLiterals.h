#pragma once

// Values that the archive writes into its statements as SQL literals instead of binding them:
// each bound value costs Qt far more than the database's insert of it. Only numbers this
// program holds are written so; a text from outside is never copied into a statement.

#include "core/archive/ArchiveTarget.h"

#include <QByteArray>
#include <QString>

namespace korvalo {

// A sample's value, read back by the database as the same float: SQLite gets the float's
// exact double (what binding it stores), PostgreSQL's real the float's shortest text.
// Values that are not finite are written as Qt binds them (SQLite stores NaN as NULL).
void appendRealLiteral(QByteArray& out, float value, ArchiveDriver driver);

// A time in the dataset's form "YYYY-MM-DD HH:MM:SS" (as parseDateTimeText reads it) as a quoted
// literal written from its six numbers, which reproduces the text. False, with nothing appended,
// for any other text: the caller binds that one.
bool appendTimeLiteral(QByteArray& out, const QString& time);

// Elements of a PostgreSQL array's text form ({a,b,...}), for a bound array parameter: a text
// in double quotes with its quotes and backslashes escaped (UTF-8), and a float as the
// shortest text that real reads back exactly ("NaN", "Infinity" for those).
void appendArrayTextElement(QByteArray& out, const QString& text);
void appendArrayRealElement(QByteArray& out, float value);

} // namespace korvalo
