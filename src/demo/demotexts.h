#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace varelo::DemoTexts {

// Names of people: surnames and first names, men's and women's forms.
const QStringList& MaleSurnames();
const QStringList& FemaleSurnames(); // same order as MaleSurnames()
const QStringList& MaleNames();
const QStringList& FemaleNames();
// Trades of suppliers and subcontractors, for their firm names.
const QStringList& SupplierTrades();
const QStringList& SubcontractorTrades();
const QStringList& Cities();
const QStringList& Streets();
const QStringList& TaxOffices();
// Kinds of building a project is, and the folders projects are kept in.
const QStringList& BuildingKinds();
const QStringList& ProjectFolders();
// Cost-center folders, each followed by its ten cost centers.
struct TCostCenterGroup {
    QString folder;
    QStringList centers;
};
const QList<TCostCenterGroup>& CostCenterGroups();

// A family of materials: code stem, description, unit, base price, the sizes
// that make its members (the size is appended to code and description), and
// the trade (index into SupplierTrades()) that sells it.
struct TMaterialFamily {
    QString code;
    QString description;
    QString unit;
    double price;
    QStringList sizes;
    int trade;
    double typicalQuantity;
};
const QList<TMaterialFamily>& MaterialFamilies();

} // namespace varelo::DemoTexts
