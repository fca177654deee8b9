#pragma once

#include "dbdlgedit.h"

#include <QHash>
#include <QList>
#include <QPointer>

class QLabel;

namespace varelo {

class TEnhDataSet;

// One choice of a look-up list: a code and its description.
struct TLookupEntry {
    QString code;
    QString description;
};

// Type-ahead in the list: the first entry whose code starts with `typed`, else
// the first whose description starts with it, else the first whose
// description contains it (all by the folding rule); -1 when none.
int LookupTypeAhead(const QList<TLookupEntry>& entries, const QString& typed);
// "Δεν υπάρχει κωδικός "Χ99" για το πεδίο 'Πρόσωπο'"
QString UnknownCodeMessage(const QString& code, const QString& fieldName);

// A code box bound to a field that stores a code of another dataset (the
// list: a table or query the window opens), with the code's description shown
// beside it and a drop-down list of codes and descriptions.
//  - The code is typed into the box; leaving it, Enter and the post write it
//    spelled as the list has it. A code the list does not have is refused
//    with a message naming the field; the text stays in the box, selected.
//  - The button, F4 or Alt+Down open the list on the entry typed; there
//    letters search codes and descriptions (ignoring case, Greek too),
//    Backspace takes a letter back, Return or a click choose, Escape closes.
//
//     auto* person = new TDBLookupCombo(this);
//     person->Bind(dsDocument, QStringLiteral("Prs_CD"));
//     person->SetListSource(persons, QStringLiteral("CD"), QStringLiteral("DESCR"));
class TDBLookupCombo : public TDBDlgEdit {
    Q_OBJECT
public:
    explicit TDBLookupCombo(QWidget* parent = nullptr);
    ~TDBLookupCombo() override;

    // The dataset of the choices and its code and description fields. The
    // list is read again whenever its rows change.
    void SetListSource(TEnhDataSet* list, const QString& keyField, const QString& descriptionField);
    TEnhDataSet* ListSource() const { return m_list; }
    QString KeyField() const { return m_keyField; }
    QString DescriptionField() const { return m_descriptionField; }
    // The choices as last read from the list.
    const QList<TLookupEntry>& Entries() const;

    // The description of the code now in the box; empty when unknown.
    QString Description() const;
    // Width of the code part in characters; 0: from the field's size.
    void SetCodeWidth(int characters);

    void DropDown();
    void CloseUp();
    bool IsDroppedDown() const;
    // Takes an entry as if chosen in the list.
    void Choose(int entryIndex);

protected:
    QVariant ValueFromText(const QString& text) const override;
    void TextShown() override;
    void DoButtonClick() override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ListChanged();
    // The entry with this code (letters compared by the folding rule); -1.
    int IndexOfCode(const QString& code) const;
    void LayoutDescription();
    void ColourDescription();
    int CodeAreaWidth() const;

    QPointer<TEnhDataSet> m_list;
    QString m_keyField;
    QString m_descriptionField;
    QList<QMetaObject::Connection> m_listConnections;
    mutable QList<TLookupEntry> m_entries;
    mutable QHash<QString, int> m_byCode; // folded code -> first entry with it
    mutable bool m_entriesRead = false;
    int m_codeWidth = 0;
    QLabel* m_description = nullptr;
    QWidget* m_popup = nullptr;
};

} // namespace varelo
