#pragma once
// Filling and selecting the items of a list box from 8-bit texts.
#include <string>
#include <vector>

class QComboBox;

void FillChoices(QComboBox* Box, const std::vector<std::string>& Choices);
// Selects the item equal to Value without regard to letter case; none when absent.
void SelectChoice(QComboBox* Box, const std::string& Value);
// As SelectChoice, but a value not among the items is added as the last item and selected.
void SelectOrAddChoice(QComboBox* Box, const std::string& Value);
