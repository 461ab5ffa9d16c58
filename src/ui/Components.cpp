/*
 * Registers the component types of the ui namespace with the platform, in one plain run of
 * template calls. The type argument is the sole input: no names, paths or settings are passed, and
 * no result is checked. Nothing here creates an object or touches a scene. A new UI component
 * needs two additions here, the include of its header and its own RegisterComponent line, since a
 * type left out is not registered by this function.
 */
#include "ui/Components.h"

#include "platform/scene/registry.h"
#include "ui/GradeInfo.h"
#include "ui/Pop_GradeChange.h"
#include "ui/UIButtonEvent.h"
#include "ui/UICharacterSkin.h"
#include "ui/UICharacterSkinScrollView.h"
#include "ui/UIGlobal.h"
#include "ui/UIGoldThrow.h"
#include "ui/UIGradeList.h"
#include "ui/UIMain.h"
#include "ui/UIManager.h"
#include "ui/UINumericChange.h"
#include "ui/UIPartyJoin.h"
#include "ui/UIPlay.h"
#include "ui/UIPlayerInfo.h"
#include "ui/UIPlayerKillMessage.h"
#include "ui/UITournamentStep.h"
#include "ui/UI_GameModeList.h"
#include "ui/UI_GameResult.h"
#include "ui/UI_GameResultStage.h"
#include "ui/UI_GameResultSurvival.h"
#include "ui/UI_GameResultTeamTower.h"
#include "ui/UI_HPInfo.h"
#include "ui/UI_Popup.h"
#include "ui/UI_PopupConfirm.h"
#include "ui/UI_PopupGetSkin.h"
#include "ui/UI_PopupRate.h"
#include "ui/UI_PopupSetting.h"
#include "ui/UI_PopupSkin.h"
#include "ui/UI_PopupTournament.h"
#include "ui/UI_SettingSwitch.h"
#include "ui/UI_Shape.h"
#include "ui/UI_StickView.h"
#include "ui/UI_TextShadow.h"

namespace ui {

void RegisterComponents() {
  plat::RegisterComponent<UIPartyJoin>();
  plat::RegisterComponent<GradeInfo>();
  plat::RegisterComponent<Pop_GradeChange>();
  plat::RegisterComponent<UIButtonEvent>();
  plat::RegisterComponent<UICharacterSkin>();
  plat::RegisterComponent<UICharacterSkinScrollView>();
  plat::RegisterComponent<UIGlobal>();
  plat::RegisterComponent<UIGoldThrow>();
  plat::RegisterComponent<UIGradeList>();
  plat::RegisterComponent<UIMain>();
  plat::RegisterComponent<UIManager>();
  plat::RegisterComponent<UINumericChange>();
  plat::RegisterComponent<UIPlay>();
  plat::RegisterComponent<UIPlayerInfo>();
  plat::RegisterComponent<UIPlayerKillMessage>();
  plat::RegisterComponent<UI_GameModeList>();
  plat::RegisterComponent<UI_GameResult>();
  plat::RegisterComponent<UI_GameResultStage>();
  plat::RegisterComponent<UI_GameResultSurvival>();
  plat::RegisterComponent<UI_GameResultTeamTower>();
  // No include above is named after this type, so it arrives through one of the other headers;
  // dropping an include that looks unneeded can break this line.
  plat::RegisterComponent<UIPlayerResultRank>();
  plat::RegisterComponent<UI_HPInfo>();
  // Like UIPlayerResultRank, this type is declared in a header that carries another name.
  plat::RegisterComponent<UI_MenuStageInfo>();
  plat::RegisterComponent<UI_Popup>();
  plat::RegisterComponent<UI_PopupConfirm>();
  plat::RegisterComponent<UI_PopupGetSkin>();
  plat::RegisterComponent<UI_PopupRate>();
  plat::RegisterComponent<UI_PopupSetting>();
  plat::RegisterComponent<UI_PopupSkin>();
  plat::RegisterComponent<UI_PopupTournament>();
  plat::RegisterComponent<UITournamentStep>();
  // The tile type of the lobby's mode list, again without an include of its own name.
  plat::RegisterComponent<UI_SelectGameMode>();
  plat::RegisterComponent<UI_SettingSwitch>();
  plat::RegisterComponent<UI_Shape>();
  plat::RegisterComponent<UI_StickView>();
  plat::RegisterComponent<UI_TextShadow>();
}

}  // namespace ui
