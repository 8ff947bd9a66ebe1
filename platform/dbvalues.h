#pragma once
// The field kinds of the schema and the value rules: how a value given to a
// field is stored and how a stored value reads back as its field's kind.
// Pure functions on Variant; a value that does not fit raises a RuntimeError.

#include <QString>

#include "platform/variant.h"

namespace platform::db {

// The schema's five declared types; anything else (an expression's
// column) is read as stored.
enum class FieldKind { Any, YesNo, Int16, Int32, Text, DateTime };

struct Column {
    QString name;
    FieldKind kind = FieldKind::Any;
};

// The field's kind from its declared type (such as "TEXT(50)").
void parseDeclared(const char* declared, Column& col);

// Stored as the date value's own text form: "yyyy-MM-dd", "HH:mm:ss" or both.
QString storedDateText(const QDate& d, const QTime& t);

// A stored value read as its field's kind.
Variant readAs(const Column& col, const Variant& v);

// A value given to setField, converted for storing in its field.
Variant toStored(const Column& col, const Variant& v);

}  // namespace platform::db
