/*
 * Fills the global form pointers first and creates the TElementDialogs object last, so that object
 * exists only while the forms do.
 */
#include "DialogForms.h"

#include "dialogs/Form1.h"
#include "dialogs/Form10.h"
#include "dialogs/Form12.h"
#include "dialogs/Form13.h"
#include "dialogs/Form2.h"
#include "dialogs/Form3.h"
#include "dialogs/Form4.h"
#include "dialogs/Form6.h"
#include "dialogs/Form7.h"
#include "dialogs/Form8.h"
#include "dialogs/Form9.h"
#include "drivers/DriveParam_5.h"

DialogForms::DialogForms()
{
  Form8 = new TForm8;
  Form1 = new TForm1;
  Form4 = new TForm4;
  Form2 = new TForm2;
  Form3 = new TForm3;
  Form5 = new TForm5;
  Form9 = new TForm9;
  Form7 = new TForm7;
  Form10 = new TForm10;
  Form6 = new TForm6;
  Form12 = new TForm12;
  Form13 = new TForm13;
  m_seam = std::make_unique<TElementDialogs>();
}

DialogForms::~DialogForms()
{
  // Members are destroyed after the destructor body, so without this explicit reset the object
  // would outlive the forms deleted below.
  m_seam.reset();
  delete Form13;
  delete Form12;
  delete Form6;
  delete Form10;
  delete Form7;
  delete Form9;
  delete Form5;
  Form5 = nullptr;
  delete Form3;
  delete Form2;
  delete Form4;
  delete Form1;
  delete Form8;
}
