#pragma once

#include "ui/attachmentowner.h"
#include "ui/frmcodetable.h"

#include <memory>

class QAction;

namespace varelo {

template <class TRules>
class TDmCodeTableOf;

class TPartners;

// "Συνεταίροι": the partners, a list and a card of the same table; the rules
// are those of TPartners. Files can be attached to a partner.
class TFrmPartners : public TFrmCodeTable, public IAttachmentOwner {
    Q_OBJECT
public:
    explicit TFrmPartners(TEnhDatabase* db, QWidget* parent = nullptr);

    TEnhTable* Partners() const { return Table(); }

    // "Ελεγχος Α.Φ.Μ.": shows "Λανθασμένος Α.Φ.Μ." when the number fails the check.
    void CheckTaxNumber();
    // "Εκτύπωση Συνεταίρων".
    void PrintPartners();

    TEnhDBEdit* edAfm = nullptr;
    TEnhDBEdit* edDoy = nullptr;
    TEnhDBEdit* edGrp = nullptr;
    QAction* actCheckAfm = nullptr;
    QAction* actPrint = nullptr;

    // IAttachmentOwner: "code - name", registry entry 10, "company;code".
    QString GetCaption() override;
    int GetRegistryIndex() override;
    QVariant GetMasterKey() override;
    QVariant GetLinkKey() override { return GetMasterKey(); }
    int GetImageIndex() override;
    bool CanAttach() override;

private:
    TDmCodeTableOf<TPartners>* m_module = nullptr;
};

// Opens the partners window (one at a time): menu "ΣυνΕταίροι".
void OpenFrmPartners();

} // namespace varelo
