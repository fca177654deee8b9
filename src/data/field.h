#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

namespace varelo {

class TEnhDataSet;

// A date as a query returns it: a date, a date and time, or the text of one
// ("yyyy-mm-dd..." or "dd/mm/yyyy"); an invalid date for anything else.
QDate StoredDate(const QVariant& v);

enum class TFieldType {
    String,   // text of a declared size, folded for comparisons
    Memo,     // long text
    SmallInt, // 16-bit integer
    Integer,  // 32-bit integer
    AutoInc,  // 32-bit integer numbered by the engine itself
    Float,    // double
    Boolean,
    Date,
    Time,
    DateTime,
    Blob
};

enum class TFieldKind { Data, Calculated };

bool IsIntegerType(TFieldType t);
bool IsTextType(TFieldType t);

// One field of a dataset's current record. Values live in the dataset's record
// buffer; the field reads and writes them through its dataset so that every
// change goes through the dataset's state rules.
class TField {
public:
    TField(TEnhDataSet* dataset, int index, QString name, TFieldType type, int size, bool required,
           TFieldKind kind = TFieldKind::Data);

    const QString& FieldName() const { return m_name; }
    TFieldType DataType() const { return m_type; }
    TFieldKind FieldKind() const { return m_kind; }
    int Size() const { return m_size; }
    int Index() const { return m_index; }
    TEnhDataSet* DataSet() const { return m_dataset; }

    bool Required() const { return m_required; }
    void SetRequired(bool r) { m_required = r; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool r) { m_readOnly = r; }

    // Label shown in grid titles and messages; "~" breaks a title into two lines.
    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? m_name : m_displayLabel; }
    void SetDisplayLabel(const QString& l) { m_displayLabel = l; }
    // The label as messages show it: every "~" read as a blank.
    QString DisplayName() const;

    QString DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString& f) { m_displayFormat = f; }
    QString EditFormat() const { return m_editFormat; }
    void SetEditFormat(const QString& f) { m_editFormat = f; }
    QString EditMask() const { return m_editMask; }
    void SetEditMask(const QString& m) { m_editMask = m; }
    qint64 Tag() const { return m_tag; }
    void SetTag(qint64 t) { m_tag = t; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool v) { m_visible = v; }

    QVariant Value() const;
    bool IsNull() const;
    QString AsString() const;
    int AsInteger() const;
    double AsFloat() const;
    bool AsBoolean() const;
    QDate AsDate() const;

    // Writing puts the value through OnValidate, stores it converted to the
    // field's type and then calls OnChange. Needs the dataset in edit or insert
    // state (calculated fields: during OnCalcFields).
    void SetValue(const QVariant& v);
    void SetAsString(const QString& s) { SetValue(s); }
    void SetAsInteger(int v) { SetValue(v); }
    void SetAsFloat(double v) { SetValue(v); }
    void SetAsBoolean(bool v) { SetValue(v); }
    void SetAsDate(const QDate& d) { SetValue(d); }
    void Clear() { SetValue(QVariant()); }

    // Converts any value to the stored form of this field's type (null stays null).
    QVariant Convert(const QVariant& v) const;

    // Field events: OnValidate may throw to refuse the value (the old value stays).
    std::function<void(TField*, const QVariant& newValue)> OnValidate;
    std::function<void(TField*)> OnChange;

private:
    TEnhDataSet* m_dataset;
    int m_index;
    QString m_name;
    TFieldType m_type;
    int m_size;
    bool m_required;
    TFieldKind m_kind;
    bool m_readOnly = false;
    bool m_visible = true;
    QString m_displayLabel;
    QString m_displayFormat;
    QString m_editFormat;
    QString m_editMask;
    qint64 m_tag = 0;
};

} // namespace varelo
