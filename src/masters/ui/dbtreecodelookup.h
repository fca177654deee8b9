#pragma once

#include "masters/projects.h"
#include "ui/dblookupcombo.h"

#include <memory>

namespace varelo {

class TEnhDatabase;
class TEnhQuery;

// The box where a document names its project (cost center): a look-up over
// the choices of the kind (TTreeCodes::NewChoices: "******" with its
// description first, then the items; never a folder), so that "******" is
// typed, listed and chosen like any project, and a folder's code is refused
// like an unknown one. Pick() opens the tree picker on the code in the box.
//
//     auto* project = new TDBTreeCodeLookup(db, TTreeCodeKind::Projects, this);
//     project->Bind(dsDocument, QStringLiteral("Prj_cd"));
//     connect(btnProject, &QToolButton::clicked, project, &TDBTreeCodeLookup::Pick); // "..."
class TDBTreeCodeLookup : public TDBLookupCombo {
    Q_OBJECT
public:
    TDBTreeCodeLookup(TEnhDatabase* db, TTreeCodeKind kind, QWidget* parent = nullptr);
    ~TDBTreeCodeLookup() override;

    TTreeCodeKind Kind() const { return m_rules->Kind(); }
    TEnhQuery* Choices() const { return m_choices.get(); }
    // Reads the choices again (projects added or changed meanwhile).
    void Refresh();
    // Opens the picker ("Επιλογή έργου" / "Επιλογή κέντρου κόστους") on the
    // code in the box; a confirmed choice is taken as if chosen in the list.
    // True when one was taken.
    bool Pick();

private:
    std::unique_ptr<TTreeCodes> m_rules;
    std::unique_ptr<TEnhQuery> m_choices;
};

} // namespace varelo
