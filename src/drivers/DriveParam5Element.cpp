// The driver-pin dialog's load and apply on a driver pin of the model.
#include "drivers/DriveParam_5.h"

#include "model/Driver.h"

void TForm5::LoadFromElement(Entitys::TDriver* pin)
{
  if (pin != nullptr)
    LoadFromData(pin->Name, pin->Mirrored);
}

void TForm5::ApplyToElement(Entitys::TDriver* pin) const
{
  if (pin == nullptr)
    return;
  const TDriverPinData data = ResultData();
  pin->SetBitNumber(data.BitNumber);
  pin->SetName(data.Name);
  pin->SetComment(data.Comment);
  pin->SetDriverName(data.DriverName);
  pin->SetMirrored(data.Mirrored);
}
