#pragma once

#include "core/parameters.h"
#include "data/enhdatabase.h"

#include <QList>
#include <QSqlQuery>
#include <QString>

namespace varelo {

// A user of the users table, with the given rights rows; returns his id.
inline int AddTestUser(TEnhDatabase* db, const QString& login, bool supervisor, const QList<int>& rights = {})
{
    QSqlQuery q = db->Exec(QStringLiteral("INSERT INTO FUSERS (UsrLogName, UsrName, UsrPassword, UsrSupervisor) "
                                          "VALUES (?, ?, ?, ?) RETURNING UsrId"),
                           {login, login, QStringLiteral("x"), supervisor});
    q.next();
    const int id = q.value(0).toInt();
    for (int right : rights)
        db->Exec(QStringLiteral("INSERT INTO FRIGHTS (UsrId, RegId) VALUES (?, ?)"), {id, right});
    return id;
}

// What documents stand on: two companies with their parameters (default
// project "Ε01"), VAT codes of 23 %, 0 % and -100 %, two suppliers with their
// codes ("S-8", "F8") of one material, and a document type "ΤΑΓ".
inline void AddMoneyReferenceData(TEnhDatabase* db)
{
    db->Exec(QStringLiteral("INSERT INTO COMPANIS (CD, DESCR) VALUES (1, 'Τεχνική'), (2, 'Δομική')"));
    const QString vat = QStringLiteral("INSERT INTO VATACC (CD, DESCR, Perc) VALUES (?, ?, ?)");
    db->Exec(vat, {"1", "Κανονικός", 23.0});
    db->Exec(vat, {"2", "Μηδενικός", 0.0});
    db->Exec(vat, {"9", "Λάθος", -100.0});
    const QString prs = QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM, AFM) VALUES (?, ?, ?, ?)");
    db->Exec(prs, {1, "Π01", "Σίδερα ΑΕ", "094014201"});
    db->Exec(prs, {2, "Π02", "Τσιμέντα ΟΕ", "090000045"});
    db->Exec(QStringLiteral("INSERT INTO ACCTRNTB (CD, DESCR, SubSys) VALUES ('ΤΑΓ', 'Τιμολόγιο αγοράς', '1')"));
    db->Exec(QStringLiteral("INSERT INTO MATERIALS (MaterialCode, MaterialDescription, DateInserted) "
                            "VALUES ('ΣΙΔ8', 'Σίδηρος Φ8', '2026-01-01')"));
    const QString rel = QStringLiteral("INSERT INTO MATERIALSREL (MaterialCode, CD, SupCode) VALUES (?, ?, ?)");
    db->Exec(rel, {"ΣΙΔ8", "Π01", "S-8"});
    db->Exec(rel, {"ΣΙΔ8", "Π02", "F8"});
    EnsureParameters(db, 1);
    EnsureParameters(db, 2);
    db->Exec(QStringLiteral("UPDATE PRMS SET PrmVal = 'Ε01' WHERE COMPANY_CD > 0 AND CD = '2'"));
}

} // namespace varelo
