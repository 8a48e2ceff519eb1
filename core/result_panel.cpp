// Texts of the result panel's lines: label, value and how the value is shown.
#include "result_panel.h"

namespace {
std::string Str(std::string_view s) { return std::string(s); }
std::string Num(std::int64_t n) { return std::to_string(n); }
// Shown in place of values that need a name number when none is set (ChisloImeni 0).
const std::string kEnterName = " введите имя ";
}  // namespace

// Builds the line by a switch over index 1..17. chertog selects the tree and chertog names, hall
// goes through HallIndex, and only case 11 uses today.
PanelLine ResultPanelLine(int index, const TSlavDateTime& m, std::int32_t chertog, long double hall,
                          const TSlavDateTime& today) {
    switch (index) {
    case 1:
        // The value reads "day MONTH(month number) year"; the literal 4 is the link style number,
        // here with jump 0.
        return {"Славянская дата: ",
                Num(m.SlavDen) + " " + Str(SlavMonthNames[m.SlavMes]) + "(" + Num(m.SlavMes) + ") " + Num(m.SlavYear),
                4, 0};
    case 2: return {"Славянское время: ", Num(m.SlavChas) + " " + Num(m.Chast) + " " + Num(m.Dolya)};
    case 3: return {"Лето в круге: ", Num(SummerInCircle(m))};
    // Cases 4, 9, 12, 13, 16 and 17 are links numbered 1 to 6 in that order.
    case 4: return {"Лето в круголете: ", Num(m.Krugolet), kPanelLinkStyle, 1};
    case 5: return {"Название лета: ", Str(SummerNames[SummerInCircle(m)])};
    case 6: return {"Дерево: ", Str(TreeNames[chertog])};
    case 7: return {"Стихия/цвет: ", Str(ElementNames[ElementIndex(m)])};
    case 8: return {"Название дня: ", Str(SlavWeekdayNames[m.DenNedeli])};
    case 9: return {"Покровитель дня: ", Str(PatronNames[m.DenNedeli]), kPanelLinkStyle, 2};
    case 10: return {"Число имени: ", m.ChisloImeni == 0 ? kEnterName : Num(m.ChisloImeni)};
    case 11:
        return {"Структура дня на сегодня: ", m.ChisloImeni == 0 ? kEnterName : Str(DayStructureText(m, today))};
    case 12: return {"Цифра жизни: ", Num(m.CifraZhizni), kPanelLinkStyle, 3};
    case 13: return {"Оберег. циф. жиз.: ", Num(m.OberegZhizni), kPanelLinkStyle, 4};
    case 14: return {"Обереговая цифра Бога-покровителя: ", Num(m.OberegBoga)};
    case 15: return {"Оберег. цифра времени: ", Num(m.OberegVremeni)};
    case 16: return {"Чертог: ", Str(ChertogNames[chertog]), kPanelLinkStyle, 5};
    case 17: return {"Зал: ", Str(HallNames[HallIndex(hall)]), kPanelLinkStyle, 6};
    // Any other index throws, and the message names the bad index.
    default: throw std::out_of_range("Строка панели " + std::to_string(index) + " вне 1..17");
    }
}
