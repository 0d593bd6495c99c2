// The battle view's layer of the repaint: the current map draws its view.
#pragma once

// Points the repaint's map layer and the view's refresh here.
void Install_Map_View_Layer();
