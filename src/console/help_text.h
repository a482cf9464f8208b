// The lines of the F1 help screen; "#" marks switch the highlight.
#pragma once

#include <array>
#include <string_view>

namespace brondel {

// showHelp draws these from the bottom row, one scroll per line, so 24 lines bring the first to
// row 0 and the last to row 23; a 25th would push the title off the screen. writeMarkedLine starts
// each line without highlight, so a highlight cannot run on into the next line and has to be
// opened again there. Marks take no cell: the rule of dashes is 81 characters long but fills 79
// columns. A line of 80 visible characters would wrap and cost a second row.
inline constexpr std::array<std::string_view, 24> HelpLines = {
    "#BRONDEL 2: NAVRAT DO OVELA HLBSEJ KRIZY                                 POMOC#",
    "#-------------------------------------------------------------------------------#",
    " BRONDEL je simulator rozhovoru so #psychiatrom# a zaroven #posunovacom# u drahy",
    "(#PUDr.#) Teodorom Dufolayom. Toto je strucny help k tomuto #perfektnemu# programu.",
    "Takze, #kurzorom# je tu taka mala #sipocka#, ktora ukazuje dolava. To znamena,",
    "ze niekde #<--- tam#. Za tuto sipku mozete pisat svoj #vykec# a po stlaceni",
    "takeho #zaujimaveho# klavesu, akym #ENTER# urcite je, Vam #Dufo# odpovie. To je",
    "vsetko #podstatne#, teraz uz len blbostky. Ak sa Vam tato #sranda# paci, napiste",
    "autorovi BRONDELa, ktorym som ja a tu je moja #milucka# a #krasna# adresa:",
    " #Jozko Mrkva#, #Psychiatricka 13#, #831 01 Bratislava#, #Slovensko#.",
    "             alebo pouzite #mrkva@brondel.sk#",
    "Ak chcete zazit nieco #super#, zapojte sa do projektu #BRONDEL AWARDS#. Viac info",
    "v subore #INFO/AWARDS.TXT#. V adresari INFO najdete tiez mnoho dalsich veciciek.",
    "Teda #odporucam# pozriet sa na to. Kompletna dokumentacia k BRONDELovi je v",
    "subore #INFO/BRONDEL.TXT#.",
    " ",
    "V pripade, ze sa Vam #hnusia# tieto farby, spustite si #SETUP.BAT# a tam si to",
    "nastavte #ako chcete#.",
    " ",
    "Vdaka za #pozornost#!",
    " ",
    "PS: Pozrite sa na #www.brondel.sk#!",
    " ",
    "Teraz mozete stlacit #ESC#.",
};

}  // namespace brondel
