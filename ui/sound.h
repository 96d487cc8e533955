// Sound output for the two embedded sounds.
#pragma once
