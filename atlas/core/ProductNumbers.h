#pragma once

// The publisher's product numbers that the program's rules name. The edition lists and map
// ids of the installed material carry the same numbers; the sample edition follows them.
namespace ProductNumbers {

// Edition ids of the publisher's atlases begin with this numbering prefix.
constexpr char numberingPrefix[] = "900";
// The one edition of that numbering that has no federal-state choice.
constexpr char editionWithoutFederalState[] = "900199";
// Editions whose double pages above page 30 belong to one shared edition begin with this.
constexpr char sharedPageFamilyPrefix[] = "90020";
// The shared edition of that family.
constexpr char sharedPageEdition[] = "900200";
// The edition of scenes that name none, and of an older installation's catalogue.
constexpr char defaultEdition[] = "900100";

} // namespace ProductNumbers
