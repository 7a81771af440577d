import { PageFrame } from '@/components/PageFrame';

export default function Page() {
  return <PageFrame route="/clients/[id]" />;
}
