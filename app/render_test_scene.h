#pragma once
// `tempotrail --render-test`: a small fixed scene that exercises the renderer (a road, coloured
// boxes, a ball, sparks, UI text with the coin icon and a filled bar). Not part of the game.
namespace app {

void BuildRenderTestScene();

}  // namespace app
