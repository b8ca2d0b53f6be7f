#pragma once
class PlayCanvas;
class EventPanelUI;

// The event panel in the HUD's event slot: the event card (title, time left, tickets, play and
// info buttons), the info popup and the get-more-tickets popup with its video and gem offers.
EventPanelUI* BuildEventPanel(PlayCanvas& hud);
