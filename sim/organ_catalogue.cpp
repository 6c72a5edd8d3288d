/*
 * Holds the fixed tables that describe the simulated organ and builds a console plan from them. A
 * model code is looked up to give a layout index, and from that index the layout's section headers
 * and stops become a plan with numbered sections and voice stops that point into them. A second
 * plan is written out by hand and needs no layout. The tables are built on first use and handed
 * out by const reference, while plans are returned by value.
 */
#include "sim/organ_catalogue.h"

#include <cstring>

namespace harmovel::sim {

// Each layout index from 0 to 23 occurs in exactly one row, so the table can also be read
// backwards, from layout to name, as PlanForLayout does.
const std::vector<ModelCode>& ModelCodes() {
    static const std::vector<ModelCode> codes = {
        {0x60, 0x00, 2, "Basilika 466"},    {0x61, 0x00, 3, "Minster 466"},
        {0x61, 0x01, 4, "Minster 466 R"},   {0x62, 0x00, 0, "Cathedra IV-64"},
        {0x63, 0x00, 1, "Cathedra III-50"}, {0x64, 0x00, 5, "Basilika 466 Q"},
        {0x65, 0x00, 6, "Abbey 466"},       {0x65, 0x01, 7, "Abbey 466 T"},
        {0x66, 0x00, 11, "Kantorei 250"},   {0x67, 0x00, 12, "Parish 250"},
        {0x67, 0x01, 13, "Parish 250 GS"},  {0x68, 0x00, 17, "Kantorei 236"},
        {0x69, 0x00, 18, "Oratory 236"},    {0x69, 0x01, 19, "Oratory 236 GS"},
        {0x6A, 0x00, 20, "Kantorei 236 Z"}, {0x6A, 0x03, 21, "Oratory 236 Z"},
        {0x6B, 0x00, 23, "Portativ PM-12"}, {0x6E, 0x00, 8, "Kantorei 350"},
        {0x6F, 0x00, 9, "Chapel 350"},      {0x6F, 0x01, 10, "Chapel 350 T"},
        {0x70, 0x00, 14, "Kantorei 234"},   {0x71, 0x00, 15, "Chapel 234"},
        {0x71, 0x01, 16, "Chapel 234 T"},   {0x72, 0x00, 22, "Kantorei 236 S"},
    };
    return codes;
}

// Both bytes must match: 0x61 0x01 gives layout 4, while 0x6A 0x01 has no row and gives -1.
int LayoutForModelCode(uint8_t high, uint8_t low) {
    for (const auto& c : ModelCodes())
        if (c.high == high && c.low == low) return c.layout;
    return -1;
}

// The match is exact and case-sensitive. Several names share a number (Great, Man.I and PMMan are
// all 1), so a caller that needs unique numbers has to settle clashes itself.
int SectionNumberForName(std::string_view name) {
    // The organ numbers its divisions by their place in the console, not by the order in which it
    // lists them, so the two differ on most models.
    static const struct {
        const char* name;
        int number;
    } numbers[] = {{"Pedal", 0},  {"Great", 1}, {"Man.I", 1},   {"Swell", 2},
                   {"Man.II", 2}, {"Choir", 3}, {"Man.III", 3}, {"PMMan", 1}};
    for (const auto& n : numbers)
        if (name == n.name) return n.number;
    return -1;
}

// Inserting or reordering a family shifts the voice types of those after it. A hex escape swallows
// every hex digit that follows, so a literal is split where the next letter is one, as between
// \xE9 and e.
const std::vector<VoiceFamily>& VoiceLibrary() {
    // Position = voice type. The first name of each family is the one the organ uses first, so
    // every instrument carries a 19-character name, a longer one and names above 7F.
    static const std::vector<VoiceFamily> library = {
        {"Principals",
         {"Prinzipal 8'", "Prinzipal 16'", "Oktave 4'", "Superoktave 2'", "Montre 8'",
          "Prestant 4'", "Diapason 8'", "Open Diapason 8'", "Geigenprinzipal 8'", "Doublette 2'",
          "Octavin 1'"},
         {"Prinzipalba\xDF 16'", "Oktavba\xDF 8'", "Choralba\xDF 4'", "Open Diapason 16'",
          "Montre 16'"}},
        {"Flutes",
         {"Fl\xFBte \xE0 chemin\xE9"
          "e 8'",
          "Bourdon 16'", "Bourdon 8'", "Rohrfl\xF6te 8'", "Gedackt 8'", "Fl\xFBte harmonique 8'",
          "Hohlfl\xF6te 8'", "Spitzfl\xF6te 4'", "Koppelfl\xF6te 4'", "Fl\xFBte octaviante 4'",
          "Nachthorn 4'", "Blockfl\xF6te 2'", "Waldfl\xF6te 2'", "Siffl\xF6te 1'", "Cor de nuit 8'",
          "Quintat\xF6n 8'", "Holzgedackt 8'", "Traversfl\xF6te 8'", "Piccolo 2'"},
         {"Subba\xDF 16'", "Bourdon 16'", "Gedacktba\xDF 8'", "Untersatz 32'", "Fl\xFBte 8'",
          "Bourdon doux 16'"}},
        {"Strings",
         {"Salicional 8'", "Gambe 8'", "Viola da gamba 8'", "Violoncello 8'", "Fugara 4'",
          "Dolce 8'", "Aeoline 8'", "Gemshorn 8'"},
         {"Violonba\xDF 16'", "Violoncello 8'", "Contrebasse 16'"}},
        {"Reeds",
         {"Trompette harmonique 8'", "Trompette 8'", "Trompete 8'", "Hautbois 8'", "Oboe 8'",
          "Krummhorn 8'", "Cromorne 8'", "Clairon 4'", "Basson 16'", "Fagott 16'", "Posaune 8'",
          "Bombarde 16'", "Schalmei 4'", "Dulzian 16'", "Clarinette 8'", "Cor anglais 8'",
          "Tuba mirabilis 8'"},
         {"Posaune 16'", "Bombarde 16'", "Contrebombarde 32'", "Fagott 16'", "Trompete 8'",
          "Clairon 4'"}},
        {"Mutations",
         {"Nasard 2 2/3'", "Quinte 2 2/3'", "Tierce 1 3/5'", "Larigot 1 1/3'", "Septime 1 1/7'",
          "Quinte 5 1/3'", "Terz 1 3/5'"},
         {"Quintba\xDF 10 2/3'", "Quinte 5 1/3'", "Grosse Tierce 3 1/5'"}},
        {"Regals",
         {"Vox humana 8'", "R\xE9gale 8'", "Rankett 16'", "Musette 8'", "Trichterregal 8'"},
         {"Rankett 16'", "Ophicl\xE9ide 16'"}},
        {"Mixtures",
         {"Mixtur IV", "Fourniture IV", "Plein jeu V", "Cornet V", "Sesquialtera II",
          "Rauschpfeife II", "Grand cornet V", "Mixtur major V"},
         {"Rauschba\xDF IV", "Hintersatz IV", "Mixtur IV"}},
        {"Cymbals",
         {"Cymbel III", "Zimbel II", "Cymbale III", "Scharf IV", "Akuta III", "Terzzimbel III"},
         {}},
        {"Celestes",
         {"Voix c\xE9leste 8'", "Unda maris 8'", "Vox coelestis 8'", "Fl\xFBte c\xE9leste 8'",
          "Gambe c\xE9leste 8'", "Dolce c\xE9leste 8'"},
         {}},
    };
    return library;
}

ConsolePlan PlanForLayout(int layoutIndex) {
    ConsolePlan plan;
    const ModelLayout& layout = GetModelLayout(layoutIndex);
    for (const auto& c : ModelCodes())
        if (c.layout == layoutIndex) plan.modelName = c.name;

    // Distinct sections by index: a second "Pedal" header names the pedal again.
    int distinct = 0;
    // The highest index sets the size, not the header count: headers with indexes 0, 1, 2, 0 give
    // three sections.
    for (int i = 0; i < layout.sectionCount; ++i)
        if (layout.sections[i].index + 1 > distinct) distinct = layout.sections[i].index + 1;
    // An index that no header uses keeps the empty name, which has no number of its own and so
    // gets a free one below.
    plan.sections.assign(distinct, ConsolePlan::Sec{"", 0, false});
    std::vector<bool> seen(distinct, false);
    for (int i = 0; i < layout.sectionCount; ++i) {
        const SectionSlot& slot = layout.sections[i];
        // The first header for an index supplies the name; later ones are skipped.
        if (seen[slot.index]) continue;
        seen[slot.index] = true;
        // Only the pointer is stored, so the layout's text must outlive the plan.
        plan.sections[slot.index].name = slot.name;
        plan.sections[slot.index].pedal = std::strcmp(slot.name, "Pedal") == 0;
    }
    // Numbers by name; a name the organ does not know gets the first free number.
    std::vector<bool> used(15, false);
    // Known names claim their numbers in a pass of their own, so an unknown name listed earlier
    // cannot take one of them.
    for (auto& s : plan.sections) {
        int n = SectionNumberForName(s.name);
        if (n >= 0 && !used[n]) {
            s.number = static_cast<uint8_t>(n);
            used[n] = true;
        } else {
            // 255 marks a section still without a number; it lies outside the 0 to 14 handed out
            // here. A known name whose number is taken, such as Man.I after Great, also lands
            // here.
            s.number = 255;
        }
    }
    for (auto& s : plan.sections) {
        if (s.number != 255) continue;
        // With 0, 1 and 2 taken, the next section gets 3. Past fifteen sections nothing is free
        // and 255 remains.
        for (int n = 0; n < 15; ++n) {
            if (!used[n]) {
                s.number = static_cast<uint8_t>(n);
                used[n] = true;
                break;
            }
        }
    }
    for (int i = 0; i < layout.stopCount; ++i) {
        const StopSlot& stop = layout.stops[i];
        // Stops of other kinds are left out, and the bound keeps each stop's section a valid index
        // into the plan's sections.
        if (stop.kind == 1 && stop.section < plan.sections.size())
            plan.voiceStops.push_back({stop.number, stop.section});
    }
    plan.options = layout.options;
    return plan;
}

ConsolePlan GenericPlan() {
    ConsolePlan plan;
    plan.modelName = "Organum 3/34";
    plan.sections = {{"Pedal", 0, true}, {"Man.I", 1, false}, {"Man.II", 2, false}};
    for (int n = 1; n <= 34; ++n) {
        // Stops 1 to 10 go to the pedal, 11 to 22 to Man.I and 23 to 34 to Man.II.
        uint8_t section = n <= 10 ? 0 : (n <= 22 ? 1 : 2);
        plan.voiceStops.push_back({static_cast<uint8_t>(n), section});
    }
    static const uint8_t options[24] = {0x00, 0x03, 0x07, 0x07, 0x07, 0x07, 0x00, 0x00,
                                        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                        0x06, 0x06, 0x07, 0x07, 0x1F, 0x01, 0x00, 0x00};
    // Copies all 24 bytes, so the destination must hold at least that many.
    std::memcpy(plan.options.bytes, options, sizeof options);
    return plan;
}

}  // namespace harmovel::sim
