/*
 * Holds the fixed table of the vehicle register's fields, grouped into boxes and pages, and looks
 * up a box by its object name. The order of the entries is the order callers get, so moving an
 * entry moves it wherever the table is walked.
 */
#include "fleet/model/vehiclefields.h"

#include <QtGlobal>

using namespace Qt::StringLiterals;

namespace fleet
{

const QList<VehicleFieldBox> &vehicleFieldBoxes()
{
    // Built on the first call and kept until the program ends, so references to it and to its
    // boxes stay valid. A field with no third entry is plain text. Boxes of one page stand next to
    // each other and must stay so to keep the page order. Two boxes share the title "Inne", so
    // only the object name tells them apart.
    static const QList<VehicleFieldBox> boxes = {
        {u"GroupIdentyfikacja"_s,
         u"Identyfikacja"_s,
         u"Ogólne"_s,
         {{u"Nr rejestracyjny"_s, u"NRREJ"_s},
          {u"Nr rej. wewn."_s, u"NRREJWEW"_s},
          {u"Marka"_s, u"MARKA"_s},
          {u"Typ"_s, u"TYP"_s},
          {u"Przeznaczenie"_s, u"PRZEZNACZENIE"_s}}},
        {u"GroupDaneSzczegolowe"_s,
         u"Dane szczegółowe"_s,
         u"Ogólne"_s,
         {{u"Nr silnika"_s, u"NRSIL"_s},
          {u"Nr fabr. nadwozia"_s, u"NRNAD"_s},
          {u"Nr inwentarzowy"_s, u"NRINW"_s},
          {u"Nr dow. rejestr."_s, u"NRDOW"_s},
          {u"Nr karty pojazdu"_s, u"NRKARTY"_s},
          {u"Rok produkcji"_s, u"ROKPR"_s},
          {u"Data rejestracji"_s, u"DATAREJ"_s, ValueKind::Date},
          {u"Kolor nadwozia"_s, u"KOLOR"_s}}},
        {u"GroupMasy"_s,
         u"Masy"_s,
         u"Dane techniczne"_s,
         {{u"Dop. masa całk."_s, u"DOPMASA"_s},
          {u"Masa własna"_s, u"MASAWL"_s},
          {u"Ładowność"_s, u"LADOWNOSC"_s},
          {u"Udźwig"_s, u"UDZWIG"_s}}},
        {u"GroupInne"_s,
         u"Inne"_s,
         u"Dane techniczne"_s,
         {{u"Rodzaj opon przód"_s, u"RODZAJOPP"_s},
          {u"Rodzaj opon tył"_s, u"RODZOPT"_s},
          {u"Pojemność silnika"_s, u"POJEMNOSC"_s},
          {u"Liczba pasażerów"_s, u"LICZPAS"_s}}},
        {u"GroupPaliwo"_s,
         u"Paliwo"_s,
         u"Dane techniczne"_s,
         {{u"Rodzaj paliwa"_s, u"RODZPAL"_s}, {u"Spalanie"_s, u"SPALANIE"_s}}},
        {u"GroupStan"_s,
         u"Stan"_s,
         u"Eksploatacja"_s,
         {{u"Przebieg"_s, u"PRZEBIEG"_s, ValueKind::Kilometres},
          {u"Przebieg w firmie"_s, u"PRZEBIEGWF"_s, ValueKind::Kilometres},
          {u"Licznik"_s, u"LICZNIK"_s, ValueKind::Kilometres},
          {u"Paliwo"_s, u"PALIWO"_s}}},
        {u"GroupEksploatacjaInne"_s,
         u"Inne"_s,
         u"Eksploatacja"_s,
         {{u"Data pierwszej rejestracji"_s, u"DATAPREJ"_s, ValueKind::Date}, {u"Co ile km przegląd"_s, u"COILEKM"_s, ValueKind::Kilometres}}},
    };
    return boxes;
}

const VehicleFieldBox &vehicleFieldBox(const QString &name)
{
    // The reference returned points into the shared table, not to a copy; the name must match
    // exactly, letter case included.
    const QList<VehicleFieldBox> &boxes = vehicleFieldBoxes();
    for (const VehicleFieldBox &box : boxes)
        if (box.name == name)
            return box;
    Q_ASSERT_X(false, "vehicleFieldBox", "no such box");
    // Reached only in builds where the assertion is compiled out; the first box is returned so
    // that the reference is still valid.
    return boxes.first();
}

} // namespace fleet
