#pragma once

#include "platform/dataset/FieldType.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

namespace ds {

class DataSet;
class FieldDescriptor;

// One field of a dataset: its description, and access to its value in the
// dataset's current record. The value lives in the dataset; a field only
// knows where. NULL is an invalid QVariant; the typed accessors read NULL as
// "", 0, 0.0, a null date-time and false.
//
// Fields are created by their dataset (DataSet::addField, or automatically at
// open) and owned by it.
class Field {
public:
    using Event = std::function<void(Field &)>;
    // text: the text to show or edit, filled by the handler; displayText: true
    // for display, false for editing.
    using GetTextEvent = std::function<void(Field &, QString &text, bool displayText)>;
    using SetTextEvent = std::function<void(Field &, const QString &text)>;

    ~Field();
    Field(const Field &) = delete;
    Field &operator=(const Field &) = delete;

    DataSet *dataSet() const { return m_dataSet; }
    const QString &fieldName() const { return m_fieldName; }
    FieldType dataType() const { return m_dataType; }
    FieldKind fieldKind() const { return m_fieldKind; }
    // Position in the dataset's field list.
    int index() const { return m_index; }

    // Characters of a string field; taken from the column at open when 0.
    int size() const { return m_size; }
    void setSize(int size);

    // The field name when no label was given.
    QString displayLabel() const;
    void setDisplayLabel(const QString &label) { m_displayLabel = label; }
    // "TABLE.COLUMN"; taken from the column at open when empty.
    const QString &origin() const { return m_origin; }
    void setOrigin(const QString &origin) { m_origin = origin; }
    bool required() const { return m_required; }
    void setRequired(bool required) { m_required = required; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    // Width in characters for grids; a default by type when not given.
    int displayWidth() const;
    void setDisplayWidth(int width) { m_displayWidth = width; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // Format of the display text of date and time fields, in the tokens
    // d, dd, m, mm, yy, yyyy, h, hh, n, nn, s, ss ("mm" right after an hour
    // means minutes); other characters are copied. Empty: the plain text.
    const QString &displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format) { m_displayFormat = format; }

    // Lookup fields: the value is the result field of the lookup dataset's
    // record whose lookup key fields equal this dataset's key fields. Several
    // key fields are separated by ";".
    DataSet *lookupDataSet() const;
    void setLookupDataSet(DataSet *dataSet);
    const QString &keyFields() const { return m_keyFields; }
    void setKeyFields(const QString &names) { m_keyFields = names; }
    const QString &lookupKeyFields() const { return m_lookupKeyFields; }
    void setLookupKeyFields(const QString &names) { m_lookupKeyFields = names; }
    const QString &lookupResultField() const { return m_lookupResultField; }
    void setLookupResultField(const QString &name) { m_lookupResultField = name; }

    // The component layer's display descriptor, not owned.
    FieldDescriptor *displayDescriptor() const { return m_descriptor; }
    void setDisplayDescriptor(FieldDescriptor *descriptor);

    // Value in the current record, in the canonical type of dataType().
    QVariant value() const;
    // Writing needs the dataset in edit, insert or set-key state (and a
    // field that is not read-only); the value is converted to the field's
    // type. Throws DataSetError otherwise.
    void setValue(const QVariant &value);
    // The value as the record was last read or posted: NULL for a record
    // being inserted.
    QVariant oldValue() const;
    bool isNull() const { return !value().isValid(); }
    void clear() { setValue(QVariant()); }

    QString asString() const;
    void setAsString(const QString &text) { setValue(text); }
    int asInteger() const;
    void setAsInteger(int value) { setValue(value); }
    qint64 asLargeInt() const;
    void setAsLargeInt(qint64 value) { setValue(qlonglong(value)); }
    double asFloat() const;
    void setAsFloat(double value) { setValue(value); }
    QDateTime asDateTime() const;
    void setAsDateTime(const QDateTime &value) { setValue(value); }
    bool asBoolean() const;
    void setAsBoolean(bool value) { setValue(value); }

    // Text for editing and for display: what onGetText makes of it, else the
    // plain text (display text through displayFormat).
    QString text() const;
    QString displayText() const;
    // Through onSetText when it is set, else as setAsString.
    void setText(const QString &text);

    // Whether a control may write to the field now.
    bool canModify() const;
    // Asks the controls linked to the dataset to focus this field's control.
    void focusControl();

    Event onChange;   // after a new value is stored
    Event onValidate; // before a new value is kept: value() reads it; throw to refuse it
    GetTextEvent onGetText;
    SetTextEvent onSetText;

private:
    friend class DataSet;
    Field(DataSet *dataSet, const QString &name, FieldType type, int size, FieldKind kind);

    QString plainText(bool display) const;
    QVariant converted(const QVariant &value, FieldType type) const;

    DataSet *m_dataSet;
    QString m_fieldName;
    FieldType m_dataType;
    FieldKind m_fieldKind;
    int m_size;
    QString m_displayLabel;
    QString m_origin;
    bool m_required = false;
    bool m_readOnly = false;
    bool m_visible = true;
    int m_displayWidth = 0;
    int m_tag = 0;
    QString m_displayFormat;

    QPointer<DataSet> m_lookupDataSet;
    QString m_keyFields;
    QString m_lookupKeyFields;
    QString m_lookupResultField;

    FieldDescriptor *m_descriptor = nullptr;

    // Where the value lives, set by the dataset at open: the column of a data
    // field, or the slot of a calculated or lookup field.
    int m_column = -1;
    int m_calcSlot = -1;
    int m_index = -1;
};

} // namespace ds
