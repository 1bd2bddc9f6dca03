// ↑捏造: the password of the state in the boxes, the bullet field and the encryption list, at
// once on each change while リアルタイム捏造 is ticked.
import {$, setNote} from './dom.js';
import {coreCall, coreLoaded} from './core.js';
import {showAnatomy} from './anatomy.js';
import {putPassword} from './password_field.js';
import {cancelPending} from './reading.js';
import {setShareLink} from './share_link.js';
import {boxes, encryption, normalizeBulletField, readState} from './state_form.js';
import {rewordWith, setColour, showReport, showRomaji, showStateLine, showVerdict, warningVerdict}
  from './verdict.js';
import {counted, word} from './words.js';

const realTime = $('CheckBox_RT_Fabrication');

export function fabricate() {
  if (!normalizeBulletField()) {
    return null;
  }
  cancelPending();
  const state = readState();
  const record = coreCall('fabricate', JSON.stringify(state));
  setNote('Link_Note', '');
  encryption.value = String(record.encryption);
  $('Edit_CheckSum').value = String(record.checksum);
  putPassword(record.display, record.password);
  setShareLink(record.password);
  showFabrication(record);
  // In another language the same state under the same encryption makes the same password.
  const made = JSON.stringify({...state, ENCRYPTION: record.encryption});
  rewordWith(() => showFabrication(coreCall('fabricate', made)));
  return record;
}

// What a fabrication says of its password: its lines and colours, state line, anatomy and
// verdict.
function showFabrication(record) {
  const {errors, warnings, firstWarning} = showReport(record);
  setColour(['Label_CheckSum', 'Edit_CheckSum'], null);
  setColour(['Label_Password', 'Edit_Password'], record.has_error ? 'error' : null);
  const reading = coreCall('fieldReading', record.password);
  showAnatomy(reading.explain, record.password);
  showStateLine(reading.summary);
  showRomaji(reading.romaji);
  if (errors > 0) {
    showVerdict(counted('page.verdict.made_errors', errors), 'error');
  } else if (warnings > 0) {
    showVerdict(warningVerdict(word('page.verdict.made'), firstWarning), 'warning');
  } else {
    showVerdict(word('page.verdict.made'), 'ok');
  }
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
