#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// What the chains dialog asks of the frame, which knows the open windows and
// the project's schemes. A scheme is named by its file name without folder;
// nothing is kept between calls, so a window closed meanwhile is simply not
// found. The frame installs its implementation at start-up; without one the
// dialog's searches find nothing.
class TChainNavigator
{
public:
  virtual ~TChainNavigator() = default;
  // The elements and the driver pins on the chains of that name, each line
  // a name, "=" and a type.
  virtual void ListChainMembers(QStringList& elements, QStringList& drivers, const QString& scheme,
                                const QString& chain) = 0;
  // Colours the chains of that name in the open window of the scheme: the
  // highlight colour, or the normal link colour when restore is true.
  virtual void HighlightChain(const QString& chain, const QString& scheme, bool restore) = 0;
  // Highlights, in every project scheme, the chains joined to this one
  // through connectors of the same name, opening their windows as needed.
  virtual void HighlightLinkedChains(const QString& chain, const QString& scheme) = 0;
  // Hands add the members of the chains of other project schemes joined to
  // this one, with each scheme's name.
  using MembersSink = std::function<void(const QStringList& elements, const QStringList& drivers,
                                         const QString& scheme)>;
  virtual void ListLinkedChainsInOtherSchemes(const QString& scheme, const QString& chain,
                                              const MembersSink& add) = 0;
  // Brings the scheme's window up (opening it when needed), selects the
  // element (or the driver pin) of that name and centres the view on it.
  virtual void ShowEntityInScheme(const QString& scheme, const QString& name, bool element) = 0;
};

// Installs the navigator (not owned; nullptr removes) and returns the previous one.
TChainNavigator* SetChainNavigator(TChainNavigator* navigator);
TChainNavigator* ChainNavigator();
