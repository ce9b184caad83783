// Material table.
#pragma once
void inizializzazione_valore();
