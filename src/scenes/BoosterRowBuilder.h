#pragma once
// The level screen's booster parts: the row of the two booster buttons under
// the board, the picture that flies onto them, and the hint panel on the
// in-game panel. Built once with the board scene; the board is given them.
class BoardScene;

void BuildBoosterRow(BoardScene* scene);
