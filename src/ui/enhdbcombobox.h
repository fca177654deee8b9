#pragma once

#include <QComboBox>
#include <QPointer>
#include <QStringList>
#include <QVariant>

namespace varelo {

class TEnhDataSource;
class TField;
class TFieldDataLink;

// The entry a stored value selects: its position in `values` when they are in
// use, else in `items` (ignoring letter case); -1 when none has it.
int ComboIndexOfValue(const QStringList& items, const QStringList& values, bool valuesEnabled,
                      const QString& value);
// The value to store: the entry of `values` at `index` when they are in use;
// else the typed text of a box that takes typing, or the item at `index`.
// Null for no entry or an empty text.
QVariant ComboValueOf(const QStringList& items, const QStringList& values, bool valuesEnabled, int index,
                      bool editable, const QString& editText);

// A combo box bound to a field.
//  - Without ValuesEnabled the field stores the text shown, and the box also
//    takes typed text (written on leaving or Enter), at most as many
//    characters as a text field holds.
//  - With ValuesEnabled the box is a pick-only list of Items and the field
//    stores the entry of Values at the same position ("Αγαμος"/"Εγγαμος"
//    stored as "0"/"1").
//  - A stored value selects its entry; an unknown one leaves no selection
//    (a box that takes typing shows it as text).
//  - A pick writes the field at once. In a pick-only list Backspace or Delete
//    (without Ctrl) clears the field when it may be changed.
class TEnhDBComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TEnhDBComboBox(QWidget* parent = nullptr);
    ~TEnhDBComboBox() override;

    TEnhDataSource* DataSource() const;
    void SetDataSource(TEnhDataSource* source);
    QString FieldName() const;
    void SetFieldName(const QString& name);
    void Bind(TEnhDataSource* source, const QString& fieldName);
    TField* Field() const;
    TFieldDataLink* DataLink() const { return m_link; }
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);

    QStringList Items() const { return m_items; }
    void SetItems(const QStringList& items);
    QStringList Values() const { return m_values; }
    void SetValues(const QStringList& values);
    bool ValuesEnabled() const { return m_valuesEnabled; }
    void SetValuesEnabled(bool enabled);
    // Whether the box takes typed text (only without ValuesEnabled).
    void SetEditable(bool editable);

    // Writes typed text into the field now; false when refused (shown).
    bool UpdateRecord();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void DataChange();
    void UpdateData();
    void EditingChange();
    void Picked(int index);
    void TextEdited();
    void HookLineEdit();
    void ClearField();

    TFieldDataLink* m_link;
    QStringList m_items;
    QStringList m_values;
    bool m_valuesEnabled = false;
    bool m_showing = false;
    QPointer<QLineEdit> m_hookedEdit;
};

} // namespace varelo
