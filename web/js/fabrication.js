// ↑捏造: the password of the state in the boxes, the bullet field and the encryption list, at
// once on each change while リアルタイム捏造 is ticked.
import {$, setNote} from './dom.js';
import {coreCall, coreLoaded} from './core.js';
import {showAnatomy} from './anatomy.js';
import {putPassword} from './password_field.js';
import {cancelPending} from './reading.js';
import {setShareLink} from './share_link.js';
import {boxes, encryption, normalizeBulletField, readState} from './state_form.js';
import {setColour, showReport, showStateLine, showVerdict, warningVerdict} from './verdict.js';

const realTime = $('CheckBox_RT_Fabrication');

export function fabricate() {
  if (!normalizeBulletField()) {
    return null;
  }
  cancelPending();
  const record = coreCall('fabricate', JSON.stringify(readState()));
  const {errors, warnings, firstWarning} = showReport(record);
  setNote('Link_Note', '');
  encryption.value = String(record.encryption);
  $('Edit_CheckSum').value = String(record.checksum);
  setColour(['Label_CheckSum', 'Edit_CheckSum'], null);
  setColour(['Label_Password', 'Edit_Password'], record.has_error ? 'error' : null);
  putPassword(record.display, record.password);
  setShareLink(record.password);
  const reading = coreCall('fieldReading', record.password);
  showAnatomy(reading.explain);
  showStateLine(reading.summary);
  if (errors > 0) {
    showVerdict(`この状態のパスワードです（エラー ${errors} 件）。`, 'error');
  } else if (warnings > 0) {
    showVerdict(warningVerdict('この状態のパスワードです。', firstWarning), 'warning');
  } else {
    showVerdict('この状態のパスワードです。', 'ok');
  }
  return record;
}

// A change of the state fabricates its password when リアルタイム捏造 asks for it; before the
// core is there, the page's first show decides what the state is.
export function realTimeRule() {
  if (realTime.checked && coreLoaded()) {
    fabricate();
  }
}

export function wireFabrication() {
  $('Button_Fabrication').addEventListener('click', fabricate);
  realTime.addEventListener('change', realTimeRule);
  for (const box of boxes.values()) {
    box.addEventListener('change', realTimeRule);
  }
  encryption.addEventListener('change', realTimeRule);
}
