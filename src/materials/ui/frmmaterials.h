#pragma once

#include "ui/attachmentowner.h"
#include "ui/frmcodetable.h"

#include <functional>
#include <memory>

class QAction;
class QGroupBox;

namespace varelo {

template <class TRules>
class TDmCodeTableOf;

class TDBDlgEdit;
class TEnhDBMemo;
class TMaterials;
struct TArticleChoice;
struct TArticleKey;

// "Υλικά": the company's catalogue of materials, a list and a card of the
// same table; the rules are those of TMaterials. The card's group
// "Συσχέτιση με κωδικό ΑΤΟΕ" links a material to an article of the article
// library and is enabled only while that library is connected.
class TFrmMaterials : public TFrmCodeTable, public IAttachmentOwner {
    Q_OBJECT
public:
    // `library`: the article library's connection (may be closed).
    TFrmMaterials(TEnhDatabase* db, TEnhDatabase* library, QWidget* parent = nullptr);

    TEnhTable* Materials() const { return Table(); }

    // The buttons of the library and article-code boxes: the article search
    // on the material's link; a choice puts the material into edit and takes
    // the article's library, code and unit.
    void SearchArticleClick();
    void PrintMaterials();

    // The article search (given the link to start from, true with the
    // chosen article); SearchArticle on the library by default, replaceable
    // in tests.
    static std::function<bool(QWidget* parent, TEnhDatabase* library, const TArticleKey& link, TArticleChoice* choice)>&
    ArticlePicker();

    QGroupBox* grpArticle = nullptr;
    TDBDlgEdit* edLibCode = nullptr;
    TDBDlgEdit* edArtCode = nullptr;
    TEnhDBEdit* edMesCode = nullptr;
    TEnhDBDateEdit* edDate = nullptr;
    TEnhDBMemo* edNotes = nullptr;
    QAction* actPrint = nullptr;

    // IAttachmentOwner: "code - description", registry entry 24, the code.
    QString GetCaption() override;
    int GetRegistryIndex() override;
    QVariant GetMasterKey() override;
    QVariant GetLinkKey() override { return GetMasterKey(); }
    int GetImageIndex() override;
    bool CanAttach() override;

private:
    TEnhDatabase* m_library;
    TDmCodeTableOf<TMaterials>* m_module = nullptr;
};

// Opens the materials window (one at a time); the menu item "Υλικά".
void OpenMaterialsWindow();

} // namespace varelo
