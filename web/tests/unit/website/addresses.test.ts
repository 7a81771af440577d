import { describe, expect, it } from 'vitest';
import { officeAddress, ownerVisitUrl, publicAddress, withoutScheme } from '@/features/website/lib/addresses';
import { normaliseContent } from '@/features/website/lib/document';

describe('site addresses', () => {
  it('builds, shows and opens the public address', () => {
    const address = publicAddress('https://vantor.app/', 'anna');
    expect(address).toBe('https://vantor.app/anna');
    expect(withoutScheme(address)).toBe('vantor.app/anna');
    expect(ownerVisitUrl(address)).toBe('https://vantor.app/anna#owner');
    expect(ownerVisitUrl(`${address}#about`)).toBe('https://vantor.app/anna#owner');
  });

  it('gives the office address of the document', () => {
    expect(officeAddress(normaliseContent({ address: '  Rua Augusta 1 ' }))).toBe('Rua Augusta 1');
  });
});
