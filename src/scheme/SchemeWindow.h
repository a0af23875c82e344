#pragma once

#include "model/EntityOwner.h"

#include <QString>

// What a scheme document needs of the editor window that shows it: the
// window is the owner of the document's entities (canvas, zoom, undo list and
// document come from it) and shows the caption and the zoom.
class TSchemeWindow : public Entitys::TEntityOwner
{
public:
  virtual void SetCaption(const QString& caption) = 0;
  virtual void ShowZoom(int zoom) = 0;
  bool IsEditorWindow() const override { return true; }
};

// The chain-join dialog: two named chains are about to become one. Returns
// true when the user confirmed, with the chosen name in name (preset to the
// first chain's name).
class TChainJoinPrompt
{
public:
  virtual ~TChainJoinPrompt() = default;
  virtual bool AskJoin(const QString& first, const QString& second, QString& name) = 0;
};

// Installs the prompt (not owned) and returns the previous one. With none
// installed a join keeps the first chain's name, as the dialog proposes.
TChainJoinPrompt* SetChainJoinPrompt(TChainJoinPrompt* prompt);
TChainJoinPrompt* ChainJoinPrompt();
